// Tweens: timing on game time, delays, loops, speed, easing, order, and death with the target.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tween.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::Tween;
using engine::Vec3;
using engine::World;
using enginetest::PrintTo;
using enginetest::Probe;

// Four steps make 0.5 s, so a linear tween of that length moves a quarter of the way per step.
constexpr float kFrame = 0.125f;  // a binary fraction, so game time adds up exactly

class EngineTween : public testing::Test {
protected:
    // Members initialise in declaration order and box is created in world, so world has to stay
    // above it.
    World world;
    Object& box = world.create("Box");
    int completions = 0;
    void frames(int n) { enginetest::steps(world, n, kFrame); }
    std::function<void()> count() {
        return [this] { ++completions; };
    }
};

// Started between frames or from an update, a tween takes its whole duration of game time from then on.
class EngineTweenStart : public EngineTween, public testing::WithParamInterface<bool> {};

// Both ways of starting share the checks below. In the update case one extra step runs the probe's
// first update, which starts the tween; that frame must not count toward the tween, or x would be
// 3 instead of 2 at the first check.
TEST_P(EngineTweenStart, CompletesOnceWhenItsDurationHasPassed) {
    const bool fromUpdate = GetParam();
    if (fromUpdate) {
        box.addComponent<Probe>().onUpdate = [this](Probe& self) {
            // The probe raises updates before it calls the hook, so the first call sees 1. Without
            // this condition later frames would start further moves.
            if (self.updates == 1) engine::tween::move(box, {4, 0, 0}, 0.5f).onComplete(count());
        };
        world.step(kFrame);
    } else {
        engine::tween::move(box, {4, 0, 0}, 0.5f).onComplete(count());
    }

    frames(2);
    EXPECT_FLOAT_EQ(box.position().x, 2.0f);
    frames(1);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(box.position().x, 3.0f);
    frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box.position(), (Vec3{4, 0, 0}));
    frames(10);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineTweenStart, testing::Bool(),
                         [](const auto& info) { return info.param ? "FromUpdate" : "BetweenFrames"; });

// Every kind of tween lands exactly on its target when its time is up.
struct KindCase {
    const char* name;
    std::function<Tween&(Object&)> start;  ///< a 0.5 s tween on the object
    std::function<bool(const Object&)> atTarget;
};

class EngineTweenKind : public EngineTween, public testing::WithParamInterface<KindCase> {};

// The target starts at world (1 + 2 * 0.5, 2 + 2 * 0.5) = (2, 3), so world and local values
// differ: a world move to (-3, 1) must end at local (-2, -0.5).
TEST_P(EngineTweenKind, EndsExactlyAtItsTarget) {
    Object& parent = world.create("Parent");
    parent.setPosition({1, 2, 0});
    parent.setLocalScale({2, 2, 1});
    Object& target = *world.create("Target", &parent);
    target.setLocalPosition({0.5f, 0.5f, 0});
    // The colour and fill rows dereference these components unchecked, so both must be added
    // before the row's start runs.
    target.addComponent<engine::SpriteRenderer>("Art/Dot");
    target.addComponent<engine::Image>("Art/Bar", engine::Vec2{2, 1}).setFillAmount(0.25f);
    GetParam().start(target).onComplete(count());

    frames(3);
    EXPECT_FALSE(GetParam().atTarget(target));
    frames(1);
    EXPECT_TRUE(GetParam().atTarget(target));
    EXPECT_EQ(completions, 1);
}

const engine::Color kRed{0.15f, 0.7f, 0.3f, 0.9f};  // values a float lerp easily misses

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineTweenKind,
    testing::Values(
        KindCase{"MoveToAWorldPointUnderAScaledParent",
                 [](Object& o) -> Tween& {
                     return engine::tween::move(o, {-3, 1, 0}, 0.5f);
                 },
                 [](const Object& o) {
                     return o.position() == Vec3{-3, 1, 0};
                 }},
        KindCase{"LocalMove",
                 [](Object& o) -> Tween& {
                     return engine::tween::localMove(o, {2, -1, 0}, 0.5f);
                 },
                 [](const Object& o) {
                     return o.localPosition() == Vec3{2, -1, 0};
                 }},
        KindCase{"LocalMoveBetweenDecimals",
                 [](Object& o) -> Tween& {
                     // In floats, start + (target - start) can miss the target by a rounding step,
                     // and the row compares with ==, so the end has to be the target itself.
                     o.setLocalPosition({2.2f, 5.55f, 0});
                     return engine::tween::localMove(o, {0.7f, -0.4f, 0.15f}, 0.5f);
                 },
                 [](const Object& o) {
                     return o.localPosition() == Vec3{0.7f, -0.4f, 0.15f};
                 }},
        KindCase{"LocalJump",
                 [](Object& o) -> Tween& {
                     // After the target come the height of a jump, the number of jumps and the
                     // duration of them all together.
                     return engine::tween::localJump(o, {2, 0.5f, 0}, 1.0f, 2, 0.5f);
                 },
                 [](const Object& o) {
                     return o.localPosition() == Vec3{2, 0.5f, 0};
                 }},
        KindCase{"Scale",
                 [](Object& o) -> Tween& {
                     return engine::tween::scale(o, {3, 0.3f, 1}, 0.5f);
                 },
                 [](const Object& o) {
                     return o.localScale() == Vec3{3, 0.3f, 1};
                 }},
        KindCase{"SpriteColour",
                 [](Object& o) -> Tween& {
                     return engine::tween::color(*o.getComponent<engine::SpriteRenderer>(), kRed, 0.5f);
                 },
                 [](const Object& o) { return o.getComponent<engine::SpriteRenderer>()->color() == kRed; }},
        KindCase{"ImageFill",
                 [](Object& o) -> Tween& {
                     return engine::tween::fill(*o.getComponent<engine::Image>(), 1.0f, 0.5f);
                 },
                 [](const Object& o) { return o.getComponent<engine::Image>()->fillAmount() == 1.0f; }}),
    enginetest::rowName);

// x runs evenly over the whole second while y rises and falls once per jump. Two jumps of 0.5 s
// put the first top at 0.25 s, where x is 4 * 0.25 = 1; at 0.5 s y is back at 0.
TEST_F(EngineTween, LocalJumpRisesByItsHeightHalfwayThroughEachJump) {
    engine::tween::localJump(box, {4, 0, 0}, 1.5f, 2, 1.0f);
    frames(2);  // a quarter of the way: the top of the first jump
    EXPECT_FLOAT_EQ(box.localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(box.localPosition().y, 1.5f);
    frames(2);  // between the jumps: on the ground
    EXPECT_FLOAT_EQ(box.localPosition().y, 0.0f);
}

// The comparison is exact because a blend such as a * (1 - t) + b * t can drift by a rounding step
// even when a equals b.
TEST_F(EngineTween, AnAxisThatDoesNotChangeStaysExactlyWhereItWas) {
    box.setLocalPosition({2.2f, 3.7f, -1.9f});
    engine::tween::localMove(box, {5.55f, 3.7f, -1.9f}, 0.45f).onComplete(count());
    for (int i = 0; i < 4; ++i) {
        world.step(0.1f);
        EXPECT_EQ(box.localPosition().y, 3.7f);
        EXPECT_EQ(box.localPosition().z, -1.9f);
    }
    // Game time goes from about 0.4 s to 0.5 s here, past the 0.45 s duration; the tween must stop
    // on its target, not beyond it.
    world.step(0.1f);
    EXPECT_EQ(box.localPosition(), (Vec3{5.55f, 3.7f, -1.9f}));
    EXPECT_EQ(completions, 1);
}

// The delay lasts two frames, and the tween then runs from where the box is, 2, to 4. Two frames
// later x is 2 + 2 * 0.5 = 3; with a start taken at creation, 0, it would be 2. The end falls on
// frame 2 + 4 = 6.
TEST_F(EngineTween, StartValueIsTakenWhenTheDelayEnds) {
    engine::tween::move(box, {4, 0, 0}, 0.5f).delay(0.25f).onComplete(count());
    frames(1);
    box.setPosition({2, 0, 0});  // moved by the game while the tween waits
    frames(1);
    EXPECT_FLOAT_EQ(box.position().x, 2.0f);
    frames(2);
    EXPECT_FLOAT_EQ(box.position().x, 3.0f);
    frames(1);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(box.position().x, 4.0f);
}

// A loop count of -1 means no end. On every fourth frame the value read is already the next pass's
// start, 0, so the target 1 itself is not seen.
TEST_F(EngineTween, EndlessLoopsRestartFromTheStartValueAndNeverComplete) {
    engine::tween::localMove(box, {1, 0, 0}, 0.5f).loops(-1).onComplete(count());
    std::vector<float> xs;
    for (int i = 0; i < 9; ++i) {
        frames(1);
        xs.push_back(box.localPosition().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f}));
    frames(100);
    EXPECT_EQ(completions, 0);
}

// Three passes of four frames make 12. The last pass stays on the target, 1, instead of wrapping
// round to the start value.
TEST_F(EngineTween, CountedLoopsCompleteAtTheTargetAfterTheLastOne) {
    engine::tween::localMove(box, {1, 0, 0}, 0.5f).loops(3).onComplete(count());
    frames(11);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(box.localPosition().x, 1.0f);
}

struct SpeedCase {
    const char* name;
    bool local;
    Vec3 from, to;
    float speed;
    int frames;  ///< distance / speed, in frames
};

class EngineTweenSpeed : public EngineTween, public testing::WithParamInterface<SpeedCase> {};

// With speedBased the third argument is read as units per second instead of a duration. A distance
// of 5 at speed 10 takes 0.5 s, or 4 frames; 6 at speed 8 takes 0.75 s, or 6.
TEST_P(EngineTweenSpeed, TakesDistanceOverSpeed) {
    const SpeedCase& c = GetParam();
    box.setPosition(c.from);
    (c.local ? engine::tween::localMove(box, c.to, c.speed) : engine::tween::move(box, c.to, c.speed))
        .speedBased()
        .onComplete(count());
    frames(c.frames - 1);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box.position(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineTweenSpeed,
                         testing::Values(SpeedCase{"Move5At10", false, {0, 0, 0}, {3, 4, 0}, 10.0f, 4},
                                         SpeedCase{"Move2At1", false, {1, 1, 0}, {1, -1, 0}, 1.0f, 16},
                                         SpeedCase{"LocalMove6At8", true, {-3, 0, 0}, {3, 0, 0}, 8.0f, 6}),
                         enginetest::rowName);

struct ElasticCase {
    const char* name;
    float amplitude, period;
};

class EngineTweenElastic : public EngineTween, public testing::WithParamInterface<ElasticCase> {};

// Steps of 1/60 s sample the curve finely enough to catch the peak above 2, which steps of kFrame
// could jump over.
TEST_P(EngineTweenElastic, OvershootsAndEndsAtTheTarget) {
    engine::tween::scale(box, {2, 2, 1}, 0.5f)
        .elastic(GetParam().amplitude, GetParam().period)
        .onComplete(count());
    float highest = 0.0f;
    // The 0.5 s take about 30 steps; the limit of 40 ends the loop if no completion comes, and the
    // count check then fails.
    for (int i = 0; i < 40 && completions == 0; ++i) {
        world.step(1.0f / 60.0f);
        highest = std::max(highest, box.localScale().x);
    }
    EXPECT_GT(highest, 2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box.localScale(), (Vec3{2, 2, 1}));
}

// An amplitude below 1 and a period of 0 must still overshoot and land. The usual elastic formula
// takes asin(1 / amplitude), undefined for 1 / 0.5 = 2, and divides by the period.
INSTANTIATE_TEST_SUITE_P(Engine, EngineTweenElastic,
                         testing::Values(ElasticCase{"Default", 1.0f, 0.3f},
                                         ElasticCase{"Strong", 1.5f, 0.2f},
                                         ElasticCase{"WeakAmplitude", 0.5f, 0.3f},
                                         ElasticCase{"NoPeriod", 1.0f, 0.0f}),
                         enginetest::rowName);

// Both moves write the same position, and the one started last has the final say in a frame. The
// second takes its start value on its first update; taken at creation, 0, it would give -1 after
// one frame.
TEST_F(EngineTween, UpdatesInTheOrderTheyWereStarted) {
    std::vector<std::string> order;
    engine::tween::move(box, {4, 0, 0}, 0.5f).onComplete([&] { order.push_back("first"); });
    engine::tween::move(box, {-4, 0, 0}, 0.5f).onComplete([&] { order.push_back("second"); });
    engine::tween::scale(box, {2, 2, 2}, 0.5f).onComplete([&] { order.push_back("third"); });
    frames(1);
    // The second move starts from where the first put the box (1), a quarter of the way to -4.
    EXPECT_FLOAT_EQ(box.position().x, -0.25f);
    frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FLOAT_EQ(box.position().x, -4.0f);
}

// At scale 0 fifty steps add no game time, so x stays at 1. Three more frames at scale 1 bring the
// sum to 0.5 s and finish the move.
TEST_F(EngineTween, FreezesAtTimeScaleZero) {
    engine::tween::move(box, {4, 0, 0}, 0.5f).onComplete(count());
    frames(1);
    world.setTimeScale(0.0f);
    frames(50);
    EXPECT_FLOAT_EQ(box.position().x, 1.0f);
    EXPECT_EQ(completions, 0);
    world.setTimeScale(1.0f);
    frames(3);
    EXPECT_EQ(completions, 1);
}

// However the target goes, a tween on it stops and its completion never runs.
struct DeathCase {
    const char* name;
    std::function<void(World&, Object&)> kill;
};

class EngineTweenDeath : public EngineTween, public testing::WithParamInterface<DeathCase> {};

// One tween targets the object and the other its component, so the count covers both kinds of
// target. Neither reference may be used after the kill.
TEST_P(EngineTweenDeath, CompletionNeverRunsOnADeadTarget) {
    Object& parent = world.create("Parent");
    Object& target = *world.create("Target", &parent);
    auto& sprite = target.addComponent<engine::SpriteRenderer>("Art/Dot");
    engine::tween::move(target, {4, 0, 0}, 0.5f).onComplete(count());
    engine::tween::color(sprite, kRed, 0.5f).onComplete(count());
    frames(2);
    GetParam().kill(world, target);
    frames(10);
    EXPECT_EQ(completions, 0);
}

// The delayed row makes the destruction due at 0.25 + 0.125 = 0.375 s, before the tweens would end
// at 0.5 s; a longer delay could let them complete.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineTweenDeath,
    testing::Values(DeathCase{"DestroyedAtEndOfFrame", [](World& w, Object& o) { w.destroy(o); }},
                    DeathCase{"DestroyedAtOnce", [](World& w, Object& o) { w.destroyImmediate(o); }},
                    DeathCase{"ParentDestroyed",
                              [](World& w, Object& o) { w.destroyImmediate(*o.parent()); }},
                    DeathCase{"DestroyedWithADelay", [](World& w, Object& o) { w.destroy(o, 0.125f); }}),
    enginetest::rowName);

TEST_F(EngineTween, RemovedSpriteEndsItsColourTweenButNotTheObjectsMove) {
    auto& sprite = box.addComponent<engine::SpriteRenderer>("Art/Dot");
    engine::tween::color(sprite, kRed, 0.5f).onComplete(count());
    engine::tween::move(box, {4, 0, 0}, 0.5f).onComplete(count());
    frames(1);
    // The colour tween is bound to the component, the move to the object. Six frames outlast both
    // durations, so a count of 1 means one of them was stopped.
    box.removeComponent(sprite);
    frames(5);
    EXPECT_EQ(completions, 1);
}

// A tween lives by its target, its completion by the owner passed with it. The box survives, so
// its move still reaches 1 although the callback's owner went after one frame.
TEST_F(EngineTween, ACompletionOwnedByAnotherComponentRunsOnlyWhileThatOwnerLives) {
    Object& mover = world.create("Mover");
    Probe& owner = mover.addComponent<Probe>();
    Object& other = world.create("Other");
    Probe& stays = other.addComponent<Probe>();
    int ownerRuns = 0;
    engine::tween::move(box, {1, 0, 0}, 0.5f).onComplete(owner, [&owner, &ownerRuns] {
        ++ownerRuns;
        ++owner.updates;  // and the sanitizer fails the run if this touched the dead owner
    });
    engine::tween::move(other, {1, 0, 0}, 0.5f).onComplete(stays, count());
    frames(1);
    world.destroyImmediate(mover);
    frames(4);
    EXPECT_EQ(box.position().x, 1.0f);
    EXPECT_EQ(ownerRuns, 0);
    EXPECT_EQ(completions, 1);
}

// Tweens update in start order, so on frame 4 the box's completion destroys Other before the
// second tween, due in that same frame, gets its turn.
TEST_F(EngineTween, ACompletionThatKillsALaterTweensTargetStopsThatTween) {
    Object& other = world.create("Other");
    engine::tween::move(box, {1, 0, 0}, 0.5f).onComplete([&] {
        ++completions;
        world.destroyImmediate(other);
        engine::tween::move(box, {0, 0, 0}, 0.5f).onComplete(count());  // made while tweens run
    });
    engine::tween::move(other, {1, 0, 0}, 0.5f).onComplete([&] { ADD_FAILURE() << "ran on a dead target"; });
    frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(box.position().x, 1.0f);  // the new tween starts with the next frame
    frames(4);
    EXPECT_EQ(completions, 2);
}

}  // namespace
