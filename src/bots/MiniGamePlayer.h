// MiniGamePlayer: the bot in a mini game. It waits for the intro panel, starts the game from it,
// plays the game's own moves and ends on the result panel. One line a game: scene, seed, result,
// seconds and mistakes (moves the game punished or turned back).
#pragma once

#include <string>
#include <vector>

#include "bots/BotPlayer.h"
#include "platform/Math.h"

namespace bots {

class MiniGamePlayer : public BotPlayer {
public:
    using BotPlayer::BotPlayer;

protected:
    /// Each frame, once the game has started.
    virtual void lookAtGame() {}
    /// The next move of the game, when the hand is free and the pace has passed.
    virtual void move() = 0;

    /// Follows the objects `prefix`1..`count`, which shuffle into place as the game starts.
    void watchForShuffle(const std::string& prefix, int count);
    /// They have stood still for a reaction time.
    bool settled() const;

    int mistakes_ = 0;

private:
    void look() final;
    void act() final;
    bool over() const final;
    nlohmann::ordered_json line(double seconds) const final;

    bool started_ = false;  // the intro panel's start button has been tapped
    std::vector<engine::Vec2> lastPlaces_;
    double stillSince_ = 0.0;
};

}  // namespace bots
