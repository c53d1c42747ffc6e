// MemoryPlayer: the bot at the memory cards. It remembers every face it has seen turned; it turns
// a pair it knows, else an unknown card and then that card's known twin or another unknown one.
// A mistake is a pair that turns back.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/MiniGamePlayer.h"

namespace app {

class MemoryPlayer : public MiniGamePlayer {
public:
    using MiniGamePlayer::MiniGamePlayer;

private:
    enum class Cover { Closed, Turning, Open };

    void lookAtGame() override;
    void move() override;

    Cover cover(int card) const;
    std::optional<int> knownTwin(const std::string& face, int besides) const;
    std::optional<int> unknownCard(int besides) const;
    bool paired(int card) const;

    std::map<int, std::string> faces_;  // card index -> the face seen under it
    std::optional<int> second_;         // the second card of the pair just turned, until it is judged
};

}  // namespace app
