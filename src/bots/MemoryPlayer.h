// MemoryPlayer: the bot at the memory cards. It remembers every face it has seen turned; it turns
// a pair it knows, else an unknown card and then that card's known twin or another unknown one.
// A mistake is a pair that turns back.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "bots/MiniGamePlayer.h"
#include "minigames/MiniGame1.h"

namespace bots {

class MemoryPlayer : public MiniGamePlayer {
public:
    using MiniGamePlayer::MiniGamePlayer;

private:
    enum class Cover { Closed, Turning, Open };

    void lookAtGame() override;
    void move() override;

    Cover readCover(int card) const;
    Cover cover(int card) const { return covers_[static_cast<std::size_t>(card)]; }
    std::optional<int> knownTwin(const std::string& face, int besides) const;
    std::optional<int> unknownCard(int besides) const;
    bool paired(int card) const;

    std::array<Cover, MiniGame1::kCards> covers_{};  // this frame's covers
    std::map<int, std::string> faces_;               // card index -> the face seen under it
    std::optional<int> second_;  // the second card of the pair just turned, until it is judged
};

}  // namespace bots
