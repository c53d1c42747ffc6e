/*
 * Turns taps and drags into a queue of small steps and plays them into the world's input. The
 * public calls only append, so gestures queued together run one after another. feed() takes one
 * step per call and keeps the real press point for the moves that follow.
 */
#include "bots/Hand.h"

#include "driver/Inspector.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace bots {

void Hand::tap(const engine::Object& target) {
    const engine::Vec2 at = driver::Inspector::centre(target);
    steps_.push_back({Step::Kind::Down, at});
    steps_.push_back({Step::Kind::Up, at});
}

void Hand::tap(engine::Vec2 at, int heldFrames) {
    steps_.push_back({Step::Kind::Down, at});
    wait(heldFrames);
    steps_.push_back({Step::Kind::Up, at});
}

void Hand::drag(const engine::Object& target, engine::Vec2 to, int moves) {
    Step down{Step::Kind::Down, driver::Inspector::centre(target)};
    // The centre stored in `down` is a fallback; feed() looks the object up again when the press
    // happens.
    down.aim = engine::Ref<const engine::Object>(target);
    press(down, to, moves);
}

void Hand::drag(engine::Vec2 from, engine::Vec2 to, int moves) {
    press({Step::Kind::Down, from}, to, moves);
}

void Hand::press(Step down, engine::Vec2 to, int moves) {
    steps_.push_back(down);
    // With 8 moves the second has a share of 2/8 = 0.25. Shares are stored instead of points
    // because the press point may not be known yet.
    for (int i = 1; i <= moves; ++i)
        steps_.push_back({Step::Kind::Move, to, {}, static_cast<float>(i) / static_cast<float>(moves)});
    steps_.push_back({Step::Kind::Up, to});
}

void Hand::wait(int frames) {
    for (; frames > 0; --frames) steps_.push_back({Step::Kind::Idle});
}

void Hand::pressBack() {
    steps_.push_back({Step::Kind::Back});
}

void Hand::feed(engine::World& world) {
    if (steps_.empty()) return;
    const Step step = steps_.front();
    steps_.pop_front();
    engine::Input& input = world.input();
    const auto screen = [&world](engine::Vec2 at) { return world.worldToScreen({at.x, at.y, 0.0f}); };
    switch (step.kind) {
        case Step::Kind::Idle:
            break;
        case Step::Kind::Down:
            pressedAt_ = step.aim ? driver::Inspector::centre(*step.aim) : step.at;
            input.queuePointerDown(screen(pressedAt_));
            break;
        case Step::Kind::Move:
            // Pressed at x = 1 and bound for 5, a share of 0.25 lands on 2.
            input.queuePointerMove(screen(pressedAt_ + (step.at - pressedAt_) * step.along));
            break;
        case Step::Kind::Up:
            input.queuePointerUp();
            break;
        case Step::Kind::Back:
            input.queueBackKey();
            break;
    }
}

}  // namespace bots
