// PointerFeed: what the window's events say the player did, handed to the game one command a
// fixed step, as a play script would give it, so a press and a release that arrive between two
// frames still land on successive steps. The desktop window and the web page share it.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/Input.h"

namespace engine {
class World;
}

namespace sdl {

/// One input command a step: a press, a move, a release or the back key, in screen pixels.
using Command = engine::Input::Event;

class PointerFeed {
public:
    /// Takes the left mouse button or the first finger as the pointer, and Escape, Backspace or the
    /// device's back key as the back key; positions in the renderer's pixels (`output`) of `window`.
    /// Other events are left alone.
    void handle(const SDL_Event& e, SDL_Window* window, engine::Vec2 output);

    void down(engine::Vec2 p) { pending_.push_back({Command::Kind::Down, p}); }
    /// Moves in a row fold into the last one.
    void moveTo(engine::Vec2 p);
    void up() { pending_.push_back({Command::Kind::Up, {}}); }
    void back() { pending_.push_back({Command::Kind::Back, {}}); }

    /// Queues the oldest command into the world's input, and returns it; nothing when none waits.
    std::optional<Command> take(engine::World& world);

private:
    std::vector<Command> pending_;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
};

}  // namespace sdl
