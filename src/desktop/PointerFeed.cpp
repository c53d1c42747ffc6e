/*
 * Keeps commands in arrival order and passes the oldest to the world's input on each take(),
 * returning it to the caller.
 */
#include "desktop/PointerFeed.h"

#include "platform/World.h"

namespace desktop {

// Only a Move at the very end is overwritten: two in a row leave the later position, but a Press
// between them keeps both.
void PointerFeed::moveTo(engine::Vec2 p) {
    if (!pending_.empty() && pending_.back().kind == Command::Kind::Move)
        pending_.back().screen = p;
    else
        pending_.push_back({Command::Kind::Move, p});
}

std::optional<Command> PointerFeed::take(engine::World& world) {
    if (pending_.empty()) return std::nullopt;
    Command c = pending_.front();
    pending_.erase(pending_.begin());
    auto& in = world.input();
    switch (c.kind) {
        case Command::Kind::Press:
            in.queuePointerDown(c.screen);
            break;
        case Command::Kind::Move:
            in.queuePointerMove(c.screen);
            break;
        case Command::Kind::Release:
            in.queuePointerUp();
            break;
        case Command::Kind::Back:
            in.queueBackKey();
            break;
    }
    return c;
}

}  // namespace desktop
