// ShiftPlayer: the bot at the restaurant counter. It reads the orders from the bubbles, taps the
// ingredients, creates the dish, taps the coins, feeds a candy to a customer about to leave,
// restocks what ran out and answers the panels. One line a shift: level, seed, result, coins,
// served, missed, seconds and wasted dishes.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bots/BotPlayer.h"
#include "platform/Ref.h"

namespace bots {

class ShiftPlayer : public BotPlayer {
public:
    using BotPlayer::BotPlayer;

private:
    /// A seated customer as the bot sees it.
    struct Seat {
        int place = 0;                   // 1..4
        const engine::Object* customer;  // still live this frame
        int dish = 0;                    // ordered dish, 0 while the bubble shows none
        float patience = 0.0f;           // bar width
        bool served = false;             // a dish sits before it
    };

    void look() override;
    void act() override;
    bool over() const override;
    nlohmann::ordered_json line(double seconds) const override;

    void trackDishes();
    std::vector<Seat> seats() const;
    /// The coins drawn before the seated customers; reads seated_.
    std::vector<const engine::Object*> coins() const;
    int stock(int ingredient) const;
    int coinsShown() const;
    int dishesOnBelt(int dish) const;

    bool feedCandy(const std::vector<Seat>& seated);
    void startDish(const std::vector<Seat>& seated);
    void restock(int ingredient);

    std::vector<Seat> seated_;                  // this frame's customers
    std::vector<const engine::Object*> coins_;  // and their coins
    std::deque<std::string> ticket_;            // buttons still to tap for the dish or restock under way
    std::map<std::uint64_t, engine::Ref<const engine::Object>> belt_;  // dishes riding the belt
    std::set<std::uint64_t> seenOnBelt_;                               // every dish that has been on the belt
    int wasted_ = 0;
};

}  // namespace bots
