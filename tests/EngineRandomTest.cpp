// The engine's seeded random source: repeatable, and within the ranges asked for.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/Random.h"

namespace {

using engine::Random;
using enginetest::PrintTo;

// Mixes whole and fractional draws so that both range() overloads are compared. Gives 2 * n
// values, and whole numbers below 1000 convert to float exactly.
std::vector<float> draws(Random& random, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(static_cast<float>(random.range(0, 1000)));
        out.push_back(random.range(-1.0f, 1.0f));
    }
    return out;
}

TEST(EngineRandom, SameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    const auto first = draws(a, 200);
    EXPECT_EQ(first, draws(b, 200));
    EXPECT_NE(first, draws(c, 200));
    // a has already made 200 draws, so reseeding must reset its whole state.
    a.reseed(42);
    EXPECT_EQ(draws(a, 200), first);

    engine::World w1(9), w2(9);
    EXPECT_EQ(draws(w1.random(), 50), draws(w2.random(), 50));
}

struct IntCase {
    const char* name;
    int lo, hi;
    std::set<int> values;  ///< every value the range can give
};

class EngineRandomInt : public testing::TestWithParam<IntCase> {};

TEST_P(EngineRandomInt, CoversTheHalfOpenRange) {
    const IntCase& c = GetParam();
    Random random(5);
    std::set<int> seen;
    // At most four values are possible, so 2000 draws all but rule out a missing one, and the
    // fixed seed makes the result repeatable. Comparing whole sets also catches a value outside
    // the range.
    for (int i = 0; i < 2000; ++i) seen.insert(random.range(c.lo, c.hi));
    EXPECT_EQ(seen, c.values);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineRandomInt,
                         testing::Values(IntCase{"ZeroToThree", 0, 3, {0, 1, 2}},
                                         IntCase{"AcrossZero", -2, 2, {-2, -1, 0, 1}},
                                         IntCase{"OneValue", 5, 6, {5}}, IntCase{"EmptyGivesLo", 5, 5, {5}},
                                         IntCase{"BackwardsGivesLo", 7, 3, {7}}),
                         enginetest::rowName);

TEST(EngineRandom, WideIntRangesStayInside) {
    Random random(11);
    for (int i = 0; i < 10000; ++i) {
        // The range is 4,000,000,000 wide, more than a 32-bit int can hold, so its width cannot be
        // worked out as hi - lo in int.
        const int v = random.range(-2000000000, 2000000000);
        ASSERT_GE(v, -2000000000);
        ASSERT_LT(v, 2000000000);
    }
}

struct FloatCase {
    const char* name;
    float lo, hi;
};

class EngineRandomFloat : public testing::TestWithParam<FloatCase> {};

TEST_P(EngineRandomFloat, StaysWithinTheClosedRangeAndSpreadsOverIt) {
    const FloatCase& c = GetParam();
    Random random(3);
    // Each starts at the opposite end, so the first draw replaces both.
    float lowest = c.hi, highest = c.lo;
    for (int i = 0; i < 100000; ++i) {
        const float v = random.range(c.lo, c.hi);
        ASSERT_GE(v, c.lo);
        ASSERT_LE(v, c.hi);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Spread evenly, about 100 of the 100000 draws fall in each outer thousandth. In the narrow
    // range, floats near 3 lie about 0.00000024 apart, so the bound rounds to the end itself and
    // that very value must be drawn.
    const float span = c.hi - c.lo;
    EXPECT_LE(lowest, c.lo + 0.001f * span);
    EXPECT_GE(highest, c.hi - 0.001f * span);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineRandomFloat,
                         testing::Values(FloatCase{"Unit", 0.0f, 1.0f}, FloatCase{"AcrossZero", -2.5f, 7.25f},
                                         FloatCase{"Tenths", 0.1f, 0.7f}, FloatCase{"Narrow", 3.0f, 3.0001f},
                                         FloatCase{"Point", 4.0f, 4.0f}),
                         enginetest::rowName);

}  // namespace
