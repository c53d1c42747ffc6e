// ConveyorPlayer: the bot at the conveyor. Once the buckets have shuffled into place it catches the
// item nearest the end of the belt and drags it to the bucket wearing its picture. A mistake is an
// item that misses its bucket and falls.
#pragma once

#include <cstdint>
#include <set>

#include "bots/MiniGamePlayer.h"
#include "platform/Ref.h"

namespace bots {

class ConveyorPlayer : public MiniGamePlayer {
public:
    using MiniGamePlayer::MiniGamePlayer;

private:
    void lookAtGame() override;
    void move() override;

    const engine::Object* bucketFor(const engine::Object& item) const;

    engine::Ref<const engine::Object> dropped_;  // the item let go last, until it is judged
    std::set<std::uint64_t> taken_;              // items already dragged off the belt
};

}  // namespace bots
