// Result panels as a player sees them, through the real program's screenshots: a won panel and a
// failed panel differ at a glance before any word is read, and a mini game's button sits inside its
// panel rather than on the dimmed scene.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RestaurantFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kPixelsPerUnit = kHeight / 10.0f;  // the camera is 10 units high

struct Rgb {
    float r, g, b;
};

class PanelLooks : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("saladbar-panel-test-" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override {
        if (picture_) SDL_FreeSurface(picture_);
        fs::remove_all(folder);
    }

    /// Takes the screenshot of a run with `args`, playing `script` first when it is not empty.
    void shoot(const std::string& args, const std::string& script = {}) {
        const fs::path png = folder / "shot.png";
        std::string command = std::string(SALADBAR_BINARY) + " --screenshot " + png.string() + " " + args;
        if (!script.empty()) {
            std::ofstream(folder / "shot.play") << script;
            command += " --script " + (folder / "shot.play").string();
        }
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        if (picture_) SDL_FreeSurface(picture_);
        picture_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(picture_->w, kWidth);
    }

    /// The colour at a world point of the picture.
    Rgb at(float x, float y) const {
        const int px = static_cast<int>(kWidth / 2 + x * kPixelsPerUnit);
        const int py = static_cast<int>(kHeight / 2 - y * kPixelsPerUnit);
        const auto* row = static_cast<const Uint8*>(picture_->pixels) + py * picture_->pitch;
        const Uint8* p = row + px * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }

private:
    SDL_Surface* picture_ = nullptr;
};

bool golden(Rgb c) {
    return c.r > 0.85f && c.g > 0.6f && c.b < 0.4f;
}
bool softBlue(Rgb c) {
    return c.b > 0.75f && c.b > c.r + 0.2f;
}
bool cream(Rgb c) {
    return c.r > 0.9f && c.g > 0.88f && c.b > 0.75f;
}

// Points on the restaurant's result panel: the ribbon over the card between a star and the face,
// the frame round the card, and the ring round the one button that leads on.
constexpr float kRibbon[2] = {-1.0f, 3.87f};
constexpr float kFrame[2] = {-5.1f, 0.2f};
constexpr float kRing[2] = {1.38f, -1.5f};

TEST_F(PanelLooks, AWonShiftAndAFailedOneLookDifferent) {
    // No level chosen: the target is nothing, so the shift is won in its first frame.
    shoot("--scene 2 --at 0.5");
    for (const auto& p : {kRibbon, kFrame, kRing}) {
        const Rgb c = at(p[0], p[1]);
        EXPECT_TRUE(golden(c)) << "won at " << p[0] << "," << p[1] << ": " << c.r << " " << c.g << " " << c.b;
    }
    shoot("--level 1 --scene 2 --dt 0.25", "wait 0.75\ntap ContinueBtn\nwait 380\n");
    for (const auto& p : {kRibbon, kFrame, kRing}) {
        const Rgb c = at(p[0], p[1]);
        EXPECT_TRUE(softBlue(c)) << "failed at " << p[0] << "," << p[1] << ": " << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(PanelLooks, AMiniGameButtonSitsInsideItsPanel) {
    // The memory game's time runs out 100 s after its start button.
    shoot("--level 3 --dt 0.25", "wait 0.75\ntap ContinuBtn\nwait 101\n");
    // Between the words and the button, beside it and below it: the board, not the shaded game.
    for (const auto& p : {std::array{0.0f, -2.2f}, {-1.4f, -3.05f}, {1.4f, -3.05f}, {0.0f, -3.95f}}) {
        const Rgb c = at(p[0], p[1]);
        EXPECT_TRUE(cream(c)) << p[0] << "," << p[1] << ": " << c.r << " " << c.g << " " << c.b;
    }
    // The button's rounded corners show the board round them, never the shaded game.
    const auto shadedGrey = [](Rgb c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.12f && c.r < 0.7f;
    };
    for (const auto& p : {std::array{-0.98f, -2.37f}, {0.98f, -2.37f}, {-0.98f, -3.73f}, {0.98f, -3.73f}}) {
        const Rgb c = at(p[0], p[1]);
        EXPECT_FALSE(shadedGrey(c)) << p[0] << "," << p[1] << ": " << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_TRUE(softBlue(at(kRibbon[0], 3.27f)));
}

class PanelDressing : public RestaurantFixture {};

TEST_F(PanelDressing, TheRainbowPlaysOverTheCardButUnderTheWordsAndButtons) {
    startShift(3);
    GamePlay::CollectedCoinsCount = 1000;
    frames(1);
    ASSERT_TRUE(active("FinalResult"));
    const std::vector<engine::Object*> drawn = world.drawList();
    auto place = [&](std::string_view name) {
        const auto it = std::find(drawn.begin(), drawn.end(), world.find(name));
        EXPECT_NE(it, drawn.end()) << name;
        return it - drawn.begin();
    };
    const auto rainbow = place("Rainbow");
    EXPECT_GT(rainbow, place("FinalResultCard"));
    for (const char* front : {"LevelText", "EarnedText", "ReplayBtn"})
        EXPECT_LT(rainbow, place(front)) << front;
}

TEST_F(PanelDressing, TheGoalBoxAndTheResultShowTheirPictures) {
    struct Case {
        int level;
        bool won;
        const char *goal, *result;
    } cases[] = {
        {1, true, "GoalCoins", "WonLook"},
        {2, false, "GoalCustomers", "FailedLook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        world.prefs().setInt("rate", 1);
        loadLevel(c.level);
        seconds(0.6f);
        for (const char* goal : {"GoalCoins", "GoalCustomers"}) EXPECT_EQ(active(goal), goal == std::string(c.goal)) << goal;
        ASSERT_TRUE(tap("ContinueBtn"));
        EXPECT_FALSE(active(c.goal)) << "gone with the box";
        if (c.won)
            GamePlay::CollectedCoinsCount = 1000;
        else
            SelectionS::TimeNumber = 0.5f;
        frames(1);
        for (const char* look : {"WonLook", "FailedLook"}) EXPECT_EQ(active(look), look == std::string(c.result)) << look;
        if (world.ads().interstitialShowing()) world.ads().closeShownInterstitial();
    }
}

}  // namespace
