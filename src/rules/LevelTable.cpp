/*
 * Answers questions about levels and dishes from two constant tables. Both are indexed by number
 * minus one, so a number is checked before it is used and a bad one gives an empty result. The
 * scene choice builds on the level row, and the list of recipes on the dish count.
 */
#include "rules/LevelTable.h"

#include <array>

namespace {

// level, coins?, target, time, ceiling, pay <= half, pay > half, dish shown, mini game scene
constexpr int kMillion = 1000000;
// Row n must stand at index n - 1: lookups go by position and never compare the level field.
const std::array<LevelRow, LevelTable::levelCount> kLevels{{
    {1, true, 500, 375, kMillion, 25, 30, 0, 0},
    {2, false, 20, 140, kMillion, 25, 30, 0, 0},
    {3, true, 600, 155, kMillion, 25, 30, 3, 3},
    {4, false, 22, 170, kMillion, 25, 30, 3, 0},
    {5, true, 700, 185, kMillion, 25, 30, 4, 4},
    {6, false, 24, 160, kMillion, 25, 30, 4, 0},
    {7, true, 800, 145, kMillion, 35, 40, 5, 5},
    {8, false, 26, 180, kMillion, 35, 40, 5, 0},
    {9, true, 900, 215, kMillion, 35, 40, 6, 3},
    {10, false, 28, 200, kMillion, 35, 40, 6, 0},
    {11, true, 1000, 200, kMillion, 35, 40, 7, 4},
    {12, false, 30, 200, kMillion, 35, 40, 7, 0},
    {13, true, 1200, 245, kMillion, 35, 40, 8, 5},
    {14, false, 32, 280, kMillion, 45, 50, 8, 0},
    {15, true, 1400, 365, kMillion, 45, 50, 9, 3},
    {16, false, 34, 390, kMillion, 45, 50, 9, 0},
    {17, true, 1600, 385, 10000, 45, 50, 10, 4},
    {18, false, 36, 240, 10000, 45, 50, 10, 0},
    {19, true, 1800, 255, 10000, 45, 50, 10, 5},
    {20, false, 38, 250, 10000, 45, 50, 10, 0},
}};

const std::array<std::vector<std::string>, LevelTable::dishCount> kRecipes{{
    {"A", "C", "H"},
    {"B", "K", "D"},
    {"F", "L", "D"},
    {"F", "G", "D", "L"},
    {"I", "J", "H", "D"},
    {"I", "G", "K", "L"},
    {"I", "A", "F", "L"},
    {"I", "I", "J", "E", "B"},
    {"A", "B", "C", "G", "K"},
    {"C", "L", "H", "E", "K"},
}};

}  // namespace

std::optional<LevelRow> LevelTable::row(int level) {
    if (level < 1 || level > levelCount) return std::nullopt;
    return kLevels[static_cast<std::size_t>(level - 1)];
}

std::optional<int> LevelTable::scene(int level, bool tutorialDone) {
    const auto r = row(level);
    if (!r) return std::nullopt;
    // Level 1 has no mini game, so once the tutorial is done it goes on to scene 2, as level 4
    // does; level 3 opens its own scene 3.
    if (level == 1 && !tutorialDone) return 6;
    return r->miniGameScene != 0 ? r->miniGameScene : 2;
}

std::optional<int> LevelTable::dishesInPlay(int highestLevel) {
    if (highestLevel < 1 || highestLevel > levelCount) return std::nullopt;
    // Two dishes at first, one more every two levels, all ten from level 17 on.
    if (highestLevel >= 17) return 10;
    // Integer division gives pairs of levels the same count: 3 and 4 both give 3, 16 gives 9.
    // Without the cap above, level 19 would give 11, one more than there are recipes.
    return 2 + (highestLevel - 1) / 2;
}

const std::vector<std::string>& LevelTable::recipe(int dish) {
    // Static, so that the returned reference outlives the call.
    static const std::vector<std::string> none;
    if (dish < 1 || dish > dishCount) return none;
    return kRecipes[static_cast<std::size_t>(dish - 1)];
}

std::string LevelTable::dishPicturePath(int dish) { return "GamePlay/Salad Dishes/" + std::to_string(dish); }

std::vector<std::vector<std::string>> LevelTable::recipesInPlay(int highestLevel) {
    std::vector<std::vector<std::string>> out;
    for (int dish = 1; dish <= dishesInPlay(highestLevel).value_or(0); ++dish) out.push_back(recipe(dish));
    return out;
}
