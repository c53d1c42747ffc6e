// SlotPlayer: the bot at the drag-to-slot game. Once the outlines have shuffled into place it
// drags each loose piece onto the outline of its picture. A mistake is a piece that springs back.
#pragma once

#include "bots/MiniGamePlayer.h"
#include "platform/Ref.h"

namespace bots {

class SlotPlayer : public MiniGamePlayer {
public:
    using MiniGamePlayer::MiniGamePlayer;

private:
    void lookAtGame() override;
    void move() override;

    engine::Ref<const engine::Object> dropped_;  // the piece let go last, until it is judged
};

}  // namespace bots
