// The counter's clips as the sound bank makes them from the game's own catalog: each is as long as
// it says, starts and ends in silence, stays at the bank's effect level without clipping, and the
// ones meant to tell things apart (the ingredients' taps, the sung voices) really differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "bake/SoundBank.h"
#include "kitchen/CounterSounds.h"
#include "platform/World.h"
#include "scenes/GameSetup.h"

namespace {

class CounterVoices : public ::testing::Test {
protected:
    CounterVoices() { game::prepare(world); }

    std::vector<int16_t> clip(const std::string& name) {
        EXPECT_TRUE(world.resources().hasSound(name)) << name;
        return bank.synthesize(world.resources().sound(name));
    }

    engine::World world{1};
    bake::SoundBank bank{[](const std::string&) {}};
};

/// Upward zero crossings a second: how high a sound sits.
double crossingsPerSecond(const std::vector<int16_t>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n * static_cast<double>(bake::SoundBank::kSampleRate) / static_cast<double>(s.size());
}

TEST_F(CounterVoices, EveryClipIsExactSoftEndedAndUnclipped) {
    std::vector<std::string> names{"Bump", "Make Whoosh", "Clear Whoosh", "Oops", "Yum", "Ping",
                                   "Munch", "Worried", "Grumble", "Sad Tune", "Restock", "Panel Pop", "Page Turn", "Well Done"};
    for (char code = 'A'; code <= 'L'; ++code) names.push_back(counterSounds::tapClip(std::string(1, code)));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<int16_t> s = clip(name);
        const auto expected = std::lround(world.resources().sound(name).duration * bake::SoundBank::kSampleRate);
        EXPECT_NEAR(static_cast<double>(s.size()), static_cast<double>(expected), 1.0);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front(), 0);
        EXPECT_EQ(s.back(), 0);
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_NEAR(peak, 0.5 * 32767, 2.0) << "every effect is brought to the same peak";
    }
}

TEST_F(CounterVoices, TapsClimbFromTheFirstIngredientToTheLast) {
    double below = 0.0;
    for (char code = 'A'; code <= 'L'; ++code) {
        const double pitch = crossingsPerSecond(clip(counterSounds::tapClip(std::string(1, code))));
        EXPECT_GT(pitch, below * 1.05) << code;
        below = pitch;
    }
}

TEST_F(CounterVoices, TheSungVoicesAreTunesOfTheirOwn) {
    std::set<std::vector<int16_t>> seen;
    for (const char* name : {"Oops", "Yum", "Worried", "Grumble", "Sad Tune"}) seen.insert(clip(name));
    EXPECT_EQ(seen.size(), 5u);
    // The grumble sits low and the worried voice high, whatever their tunes.
    EXPECT_LT(crossingsPerSecond(clip("Grumble")), 0.6 * crossingsPerSecond(clip("Worried")));
}

}  // namespace
