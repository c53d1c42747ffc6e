/*
 * Compares the level rules with expected numbers written out by hand, without building a scene.
 * The table is read by level number, once as raw rows and once through the lookups for scene,
 * dishes and recipes, which must agree on where the table ends. The last test plays finished
 * levels against stored progress, with preferences held in a fresh object for each case. No test
 * depends on another or on their order.
 */
#include <gtest/gtest.h>

#include "platform/Prefs.h"
#include "rules/LevelTable.h"
#include "rules/Progress.h"

namespace {

struct RowCase {
    int level;
    // Tells how to read target: level 1 asks for 500 coins, level 2 for 20 customers.
    bool coins;
    int target;
    float time;
    int ceiling;
    // A miniGame of 0 marks a level without one. Otherwise it is the scene number that the scene
    // lookup returns, such as 4 for level 11.
    int lessPay, morePay, dish, miniGame;
};

class LevelRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(LevelRows, MatchTheTable) {
    const RowCase c = GetParam();
    const auto row = LevelTable::row(c.level);
    // Stops here when the row is absent, because the lines below dereference it.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->coinTarget, c.coins);
    EXPECT_EQ(row->target, c.target);
    EXPECT_FLOAT_EQ(row->timeLimit, c.time);
    EXPECT_EQ(row->customerCeiling, c.ceiling);
    EXPECT_EQ(row->lessThanHalfPay, c.lessPay);
    EXPECT_EQ(row->moreThanHalfPay, c.morePay);
    EXPECT_EQ(row->shownDish, c.dish);
    EXPECT_EQ(row->miniGameScene, c.miniGame);
}

// The rows where neighbours differ in more than the obvious pattern.
INSTANTIATE_TEST_SUITE_P(Edges, LevelRows,
                         ::testing::Values(RowCase{1, true, 500, 375, 1000000, 25, 30, 0, 0},
                                           RowCase{2, false, 20, 140, 1000000, 25, 30, 0, 0},
                                           RowCase{10, false, 28, 200, 1000000, 35, 40, 6, 0},
                                           RowCase{11, true, 1000, 200, 1000000, 35, 40, 7, 4},
                                           RowCase{12, false, 30, 200, 1000000, 35, 40, 7, 0},
                                           RowCase{13, true, 1200, 245, 1000000, 35, 40, 8, 5},
                                           RowCase{14, false, 32, 280, 1000000, 45, 50, 8, 0},
                                           RowCase{16, false, 34, 390, 1000000, 45, 50, 9, 0},
                                           RowCase{17, true, 1600, 385, 10000, 45, 50, 10, 4},
                                           RowCase{18, false, 36, 240, 10000, 45, 50, 10, 0},
                                           RowCase{19, true, 1800, 255, 10000, 45, 50, 10, 5},
                                           RowCase{20, false, 38, 250, 10000, 45, 50, 10, 0}));

TEST(LevelTable, NumbersOutsideTheTableHaveNoRow) {
    // Covers both edges, 0 and 21, and a number well beyond each.
    for (int level : {-1, 0, 21, 1000}) {
        EXPECT_FALSE(LevelTable::row(level)) << level;
        EXPECT_FALSE(LevelTable::scene(level, true)) << level;
        EXPECT_FALSE(LevelTable::dishesInPlay(level)) << level;
        // Recipes come as a plain list, so an unknown level shows as an empty one, while the other
        // lookups return no value.
        EXPECT_TRUE(LevelTable::recipesInPlay(level).empty()) << level;
    }
}

TEST(LevelTable, SceneOfEachLevel) {
    // The flag says whether the tutorial has been done. It matters for level 1, which opens scene
    // 6 before it and scene 2 after.
    EXPECT_EQ(LevelTable::scene(1, false), 6);
    EXPECT_EQ(LevelTable::scene(1, true), 2);
    const int miniGames[] = {3, 4, 5, 3, 4, 5, 3, 4, 5};
    // Index i stands for the odd level 3 + 2i, so i = 4 is level 11 and expects scene 4. The
    // scenes 3, 4 and 5 repeat in turn.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(LevelTable::scene(3 + 2 * i, false), miniGames[i]) << 3 + 2 * i;
    for (int level = 2; level <= 20; level += 2) EXPECT_EQ(LevelTable::scene(level, false), 2) << level;
}

TEST(LevelTable, DishesInPlayGrowEveryTwoLevels) {
    // Entry 0 is a filler so that the level can be the index. The count is (level + 1) / 2 + 1 in
    // whole numbers, capped at 10: level 13 gives 8, while level 19 would give 11 and stays at 10.
    const int expected[21] = {0, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 10, 10};
    for (int level = 1; level <= 20; ++level)
        EXPECT_EQ(LevelTable::dishesInPlay(level), expected[level]) << level;
    const auto set = LevelTable::recipesInPlay(13);
    ASSERT_EQ(set.size(), 8u);
    // Dish numbers start at 1, so index 7 holds dish 8, the one recipe here seen to list a code
    // twice.
    EXPECT_EQ(set[7], (std::vector<std::string>{"I", "I", "J", "E", "B"}));
    EXPECT_EQ(LevelTable::dishPicturePath(10), "GamePlay/Salad Dishes/10");
}

TEST(Progress, UnlockNeverLowersAndStopsAtTwenty) {
    struct Case {
        int stored;  // 0: absent
        int played;
        int expected;
    } cases[] = {{5, 5, 6}, {7, 3, 7}, {20, 20, 20}, {19, 19, 20}, {19, 20, 20}, {0, 1, 2}, {3, 3, 4}};
    // The result is the larger of the stored level and played + 1, at most 20. Stored 7 and played
    // 3 keeps 7; stored 19 and played 20 would reach 21 and gives 20.
    for (const Case& c : cases) {
        engine::Prefs prefs;
        if (c.stored) prefs.setInt(keys::level, c.stored);
        Progress::unlock(prefs, c.played);
        EXPECT_EQ(prefs.getInt(keys::level), c.expected) << c.stored << " after " << c.played;
    }
}

}  // namespace
