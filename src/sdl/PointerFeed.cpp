/*
 * Turns SDL events into a queue of press, move, release and back commands, and hands them to the
 * world's input from the front, one for each take(). Mouse and finger positions are both scaled to
 * output pixels first, so the queue does not depend on the source. The stored finger id means
 * something only while fingerDown_ is set.
 */
#include "sdl/PointerFeed.h"

#include "platform/World.h"

namespace sdl {

void PointerFeed::handle(const SDL_Event& e, SDL_Window* window, engine::Vec2 output) {
    const auto mouseAt = [&](int x, int y) {
        // Mouse positions come in window units, which can differ from pixels: x 100 in a window
        // 800 wide with 1600 pixels of output becomes 200.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        return engine::Vec2{static_cast<float>(x) * output.x / static_cast<float>(ww),
                            static_cast<float>(y) * output.y / static_cast<float>(wh)};
    };
    // Touch positions come as shares of the window.
    const auto fingerAt = [&](const SDL_TouchFingerEvent& f) { return engine::Vec2{f.x * output.x, f.y * output.y}; };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can report a touch as a mouse event too; skipping those keeps one tap from
            // queueing two presses.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                down(mouseAt(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                moveTo(mouseAt(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) up();
            break;
        case SDL_FINGERDOWN:
            if (fingerDown_) break;  // only the first finger is the pointer
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            down(fingerAt(e.tfinger));
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_) moveTo(fingerAt(e.tfinger));
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                up();
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                  e.key.keysym.sym == SDLK_AC_BACK))
                back();
            break;
        default:
            break;
    }
}

void PointerFeed::moveTo(engine::Vec2 p) {
    // Only a trailing move is overwritten: press, move, move, release leaves three commands, with
    // the move at its last position and the order kept.
    if (!pending_.empty() && pending_.back().kind == Command::Kind::Move)
        pending_.back().position = p;
    else
        pending_.push_back({Command::Kind::Move, p});
}

std::optional<Command> PointerFeed::take(engine::World& world) {
    if (pending_.empty()) return std::nullopt;
    Command c = pending_.front();
    pending_.erase(pending_.begin());
    world.input().queue(c);
    return c;
}

}  // namespace sdl
