// Animators play their states on the object and start over when switched on again.
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {

// One rendered frame at 60 per second, so a 0.5 s state lasts 30 frames.
constexpr float kFrame = 1.0f / 60.0f;

struct AnimatorScene {
    engine::World world;
    engine::Object& object = world.create("Pulse");
    engine::Animator* animator = nullptr;
    int ends = 0;

    AnimatorScene() {
        object.addComponent<engine::SpriteRenderer>("x");
        animator = &object.addComponent<engine::Animator>();
        engine::AnimationState grow{"Grow", 0.5f};
        grow.animatesScale = true;
        grow.keys = {{0.0f, {1, 1, 1}}, {0.5f, {2, 2, 1}}};
        // The callback holds this, so the scene has to stay at one address while the animator can
        // still call it.
        grow.onEnd = [this] { ++ends; };
        animator->addState(std::move(grow));
        engine::AnimationState fade{"Fade", 0.5f};
        fade.animatesAlpha = true;
        fade.keys = {{0.0f, {}, {}, 1.0f}, {0.5f, {}, {}, 0.0f}};
        animator->addState(std::move(fade));
    }
    // Rounds to the nearest whole number of frames, since a plain cast could drop one: 0.25 s
    // gives 15 steps, 0.7 s gives 42.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }
};

TEST(EngineAnimator, PlaysTheEntryStateOnceAndCallsItsEndEvent) {
    AnimatorScene s;
    s.run(0.25f);
    // Halfway through Grow. One frame moves a linear scale by about 0.033, so the tolerance allows
    // one frame of difference but not two.
    EXPECT_NEAR(s.object.localScale().x, 1.5f, 0.05f);
    // Runs far past the 0.5 s end, so a state that looped would raise ends above 1.
    s.run(1.0f);
    EXPECT_FLOAT_EQ(s.object.localScale().x, 2.0f);
    EXPECT_EQ(s.ends, 1);
}

TEST(EngineAnimator, SwitchedOnAgainStartsOverEachTime) {
    AnimatorScene s;
    for (int round = 1; round <= 3; ++round) {
        s.run(0.7f);
        EXPECT_EQ(s.ends, round);
        s.animator->setEnabled(false);
        s.run(0.2f);
        s.animator->setEnabled(true);
        // Read before any step, so the restart has to happen inside setEnabled itself.
        EXPECT_EQ(s.animator->currentState(), "Grow");
        EXPECT_FALSE(s.animator->finished());
    }
}

TEST(EngineAnimator, SwitchOnThenPlayRunsTheNamedState) {
    AnimatorScene s;
    s.animator->setEnabled(false);
    s.run(0.1f);
    s.animator->setEnabled(true);
    // Has to follow setEnabled(true), which goes back to Grow.
    s.animator->play("Fade");
    s.run(0.6f);
    EXPECT_FLOAT_EQ(s.object.getComponent<engine::SpriteRenderer>()->color().a, 0.0f);
}

}  // namespace
