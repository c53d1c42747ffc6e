#include "platform/Input.h"

namespace engine {

void Input::queuePointerDown(Vec2 screen) { queue_.push_back({Event::Kind::Down, screen}); }
void Input::queuePointerMove(Vec2 screen) { queue_.push_back({Event::Kind::Move, screen}); }
void Input::queuePointerUp() { queue_.push_back({Event::Kind::Up, position_}); }
void Input::queueBackKey() { queue_.push_back({Event::Kind::Back, position_}); }

void Input::beginFrame() {
    wentDown_ = wentUp_ = backDown_ = false;
    // Moves are applied until the next press or release, which ends the frame's share: a press
    // and its release always fall in different frames.
    while (!queue_.empty()) {
        const Event e = queue_.front();
        if (e.kind == Event::Kind::Back) {
            if (backDown_) break;
            backDown_ = true;
            queue_.pop_front();
            continue;
        }
        if (e.kind == Event::Kind::Move) {
            position_ = e.position;
            queue_.pop_front();
            continue;
        }
        if (wentDown_ || wentUp_) break;
        queue_.pop_front();
        if (e.kind == Event::Kind::Down) {
            if (held_) continue;  // a second finger or a stray repeat: one press at a time
            position_ = e.position;
            held_ = true;
            wentDown_ = true;
        } else if (held_) {
            held_ = false;
            wentUp_ = true;
        }
        // Let the press be seen in its own frame before the next move or release.
        break;
    }
}

}  // namespace engine
