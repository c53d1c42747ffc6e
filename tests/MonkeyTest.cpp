// The monkey soak: random taps, drags and back keys from several starting points keep every
// invariant of the game, and a broken one stops the soak at once with the seed and the frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "bots/Monkey.h"
#include "minigames/MiniGame3.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

class Monkey : public ::testing::Test {
protected:
    void SetUp() override {
        script_ = std::filesystem::temp_directory_path() /
                  ("saladbar-monkey-" + std::to_string(getpid()) + ".play");
        std::ofstream(script_) << "pref Demo 1\n";
    }
    void TearDown() override {
        std::filesystem::remove(script_);
        MiniGame3::fil = 0.0f;
    }

    app::Options soak(std::uint64_t seed, float minutes) const {
        app::Options options;
        options.runtime = app::Options::Runtime::Monkey;
        options.seed = seed;
        options.minutes = minutes;
        return options;
    }

    std::filesystem::path script_;
};

TEST_F(Monkey, ShortSoaksKeepEveryInvariant) {
    struct Case {
        std::uint64_t seed;
        std::optional<int> level;  // with the tutorial played
        std::optional<int> scene;
    };
    // From the first start, and from the shift and each mini game, where random input does most harm.
    const Case cases[] = {{1, {}, {}}, {2, 1, {}}, {3, {}, 3}, {4, {}, 4}, {5, {}, 5}};
    for (const Case& c : cases) {
        app::Options options = soak(c.seed, 2.0f);
        options.level = c.level;
        options.scene = c.scene;
        if (c.level || c.scene) options.script = script_;
        std::ostringstream out, err;
        EXPECT_EQ(bots::Monkey::run(options, out, err), 0) << out.str();
        EXPECT_NE(out.str().find("every invariant held"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("7200 frames"), std::string::npos) << out.str();
    }
}

TEST_F(Monkey, AStartAgainKeepsEveryStoredValue) {
    // Keys a play script cannot spell, and a value below zero: none may be lost or break the soak.
    const std::filesystem::path store = script_.string() + ".prefs";
    {
        engine::Log log;
        engine::Prefs prefs(store, &log);
        for (const auto& [key, value] :
             {std::pair{"Privacy", 1}, {"a\"b", 3}, {"back\\slash", 4}, {"below", -2}})
            prefs.setInt(key, value);
    }
    app::Options options = soak(11, 2.0f);
    options.prefs = store;
    std::ostringstream out, err;
    EXPECT_EQ(bots::Monkey::run(options, out, err), 0) << out.str();
    EXPECT_EQ(out.str().find(" 0 restarts"), std::string::npos)
        << "the soak must quit at least once: " << out.str();
    engine::Log log;
    const engine::Prefs kept(store, &log);
    EXPECT_EQ(kept.getInt("a\"b"), 3);
    EXPECT_EQ(kept.getInt("back\\slash"), 4);
    EXPECT_EQ(kept.getInt("below"), -2);
    for (const char* suffix : {"", ".bak", ".tmp"}) std::filesystem::remove(store.string() + suffix);
}

TEST_F(Monkey, BrokenInvariantStopsAtItsFrameWithTheSeed) {
    MiniGame3::fil = -0.2f;  // a sorting bar below empty, as a faulty drop would leave it
    std::ostringstream out, err;
    EXPECT_EQ(bots::Monkey::run(soak(9, 1.0f), out, err), 1);
    EXPECT_NE(out.str().find("seed 9, frame 1: MiniGame3.fil is -0.2"), std::string::npos) << out.str();
}

TEST_F(Monkey, RoundingNoiseOnTheSortingBarIsNoFault) {
    MiniGame3::fil = -0.01f;  // ten drops of 0.1 up and down leave float dust, not a negative bar
    std::ostringstream out, err;
    EXPECT_EQ(bots::Monkey::run(soak(9, 0.05f), out, err), 0) << out.str();
}

}  // namespace
