// Where the screen is taller or wider than the game's 16:9 view, the background goes on into the
// margins: along the view's edge no line shows where the picture meets its continuation.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Shot {
    const char* name;
    int width, height;
    const char* args;
    const char* script;
    // For a picture with margins above and below these are x values, for one with margins at the
    // sides they are y values.
    float across[2];  ///< world coordinates along the edge where the backdrop shows unbroken
};

// The first three pictures are narrower than the view's shape and get margins above and below; the
// last two are wider and get them left and right.
const Shot kShots[] = {
    {"RestaurantTall", 1024, 768, "--level 2", "pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 3\n",
     {-2.2f, 0.6f}},
    {"LevelSelectionTall", 1024, 768, "--scene 1", "wait 1.5\n", {-0.9f, 2.6f}},
    {"RestaurantSquare", 800, 800, "--level 2", "pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 3\n",
     {-2.2f, 0.6f}},
    {"RestaurantWide", 2400, 1080, "--level 2", "pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 3\n",
     {2.0f, -2.5f}},
    {"LevelSelectionWide", 2400, 1080, "--scene 1", "wait 1.5\n", {1.0f, -4.5f}},
};

class MarginSeam : public ::testing::TestWithParam<Shot> {
protected:
    fs::path folder = fs::temp_directory_path() / ("saladbar-seam-test-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }
};

void PrintTo(const Shot& shot, std::ostream* out) {
    *out << shot.name;
}

TEST_P(MarginSeam, TheBackdropGoesOnWithoutALine) {
    const Shot& shot = GetParam();
    const fs::path png = folder / "shot.png", script = folder / "shot.play";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the program reads it.
    std::ofstream(script) << shot.script;
    const std::string command = std::string(SALADBAR_BINARY) + " --screenshot " + png.string() + " --size " +
                                std::to_string(shot.width) + "x" + std::to_string(shot.height) + " " + shot.args +
                                " --script " + script.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order as R, G, B, A on every platform, which lets pixel below step 4
    // bytes a column; rows step by pitch because a surface may pad them.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };

    // The view: 17.8 by 10 units, as large as fits, in the middle.
    const bool tall = shot.width * 10 < shot.height * 17.8f;
    const float perUnit = tall ? shot.width / 17.8f : shot.height / 10.0f;
    const float viewW = 17.8f * perUnit, viewH = 10.0f * perUnit;
    const float left = (shot.width - viewW) / 2, top = (shot.height - viewH) / 2;
    for (const float along : shot.across) {
        // Both edges of the view, each from a few pixels inside it to the margin beyond.
        for (const float edge : tall ? std::array{top, top + viewH} : std::array{left, left + viewW}) {
            // Steps point away from the middle, so a positive offset lies in the margin at both
            // edges.
            const int outward = edge < (tall ? shot.height : shot.width) / 2 ? -1 : 1;
            // World y grows upwards and pixel rows downwards, hence the minus in the wide case:
            // 2.0 at 2400x1080 is row 540 - 216 = 324.
            const int at = tall ? static_cast<int>(shot.width / 2 + along * perUnit)
                                : static_cast<int>(shot.height / 2 - along * perUnit);
            const auto sample = [&](int offset) {
                const int across = static_cast<int>(std::floor(edge)) + offset * outward;
                return tall ? pixel(at, across) : pixel(across, at);
            };
            // Everything is measured against one colour 8 pixels out, not against its neighbour,
            // so a slow drift over the 11 samples counts as well as a sharp line.
            const auto margin = sample(8);
            for (int offset = -5; offset <= 5; ++offset) {
                const auto c = sample(offset);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(c[k], margin[k], 6) << "at " << along << ", " << offset << " px from the edge "
                                                    << edge << " (channel " << k << ")";
            }
        }
    }
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(Aspects, MarginSeam, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
