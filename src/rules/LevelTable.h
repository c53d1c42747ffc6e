// LevelTable: every number that makes one level differ from another, the recipes and which dishes
// are in play. The single home of the game's balance.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct LevelRow {
    int level = 0;
    bool coinTarget = true;   ///< odd levels need coins, even levels served customers
    int target = 0;           ///< coins or customers
    float timeLimit = 0.0f;   ///< seconds
    int customerCeiling = 0;  ///< customers a customer shift admits
    int lessThanHalfPay = 0;  ///< coins for a customer served with at most half its patience left
    int moreThanHalfPay = 0;  ///< coins for one served with more than half left
    int shownDish = 0;        ///< dish the target box introduces; 0 means dishes 1 and 2
    int miniGameScene = 0;    ///< scene of the level's mini game, 0 when it goes straight to the restaurant
};

class LevelTable {
public:
    static constexpr int levelCount = 20;
    static constexpr int dishCount = 10;

    /// The row of `level`, or none outside 1..20.
    static std::optional<LevelRow> row(int level);
    /// The scene a level button opens: the tutorial for level 1 until it has been played.
    static std::optional<int> scene(int level, bool tutorialDone);
    /// How many dishes (1..D) are in play for the highest unlocked level, or none outside 1..20.
    static std::optional<int> dishesInPlay(int highestLevel);
    /// Dish n's ingredient codes, in order; empty outside 1..10.
    static const std::vector<std::string>& recipe(int dish);
    /// "GamePlay/Salad Dishes/" followed by the dish number.
    static std::string dishPicturePath(int dish);
    /// The recipes of dishes 1..D for a highest unlocked level, in dish order (empty outside 1..20).
    static std::vector<std::vector<std::string>> recipesInPlay(int highestLevel);
};
