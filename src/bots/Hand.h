// Hand: a finger on the screen for the bot and the monkey. Taps and drags are queued as steps and
// fed to the game one pointer transition a frame, aimed in world units at what is drawn. A press
// may aim at an object rather than a point: it lands where the object is on the frame it is
// pressed, so a finger can catch something that moves.
#pragma once

#include <deque>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace bots {

class Hand {
public:
    void tap(const engine::Object& target);
    void tap(engine::Vec2 at, int heldFrames = 0);
    /// Presses on `target` where it is then and moves in `moves` even steps to `to`.
    void drag(const engine::Object& target, engine::Vec2 to, int moves = kMoves);
    void drag(engine::Vec2 from, engine::Vec2 to, int moves = kMoves);
    void wait(int frames);
    void pressBack();

    bool idle() const { return steps_.empty(); }
    void clear() { steps_.clear(); }
    /// Queues this frame's step, if any, on the world's input.
    void feed(engine::World& world);

    static constexpr int kMoves = 8;

private:
    struct Step {
        enum class Kind { Idle, Down, Move, Up, Back } kind = Kind::Idle;
        engine::Vec2 at{};                      // the press point, or where a move ends
        engine::Ref<const engine::Object> aim;  // a press on this object, wherever it has got to
        float along = 1.0f;                     // a move's share of the way from the press to `at`
    };

    void press(Step down, engine::Vec2 to, int moves);

    std::deque<Step> steps_;
    engine::Vec2 pressedAt_{};
};

}  // namespace bots
