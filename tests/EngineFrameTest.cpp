// The frame contract: what runs in which order, the fixed step, and the first-enable hook.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/BoxCollider2D.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Tween.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::World;
using enginetest::PrintTo;
using enginetest::Probe;
using Log = std::vector<std::string>;

// Notes every hook of a frame and, in its first update, arms one of every kind of deferred work, so
// that the second frame shows the whole order; in the second update it asks for a destroy and a scene.
class FrameRecorder : public engine::Behaviour<FrameRecorder> {
public:
    FrameRecorder(Log* log, Ref<Object> partner, Ref<Object> victim)
        : log_(log), partner_(partner), victim_(victim) {}

    void fixedUpdate() override { log_->push_back("fixed step"); }
    void onTriggerEnter(Object&) override { log_->push_back("trigger"); }
    void onPointerDown() override { log_->push_back("pointer down"); }
    void update() override {
        log_->push_back("update");
        // Arms everything in the first update only, so each piece of work shows up once in the
        // second frame.
        if (++frame_ == 1) {
            // The sequence runs up to its first co_await at once and logs nothing there; its note
            // comes in the next frame.
            startSequence(noteNextFrame());
            // Even with a delay of 0 the call is expected in the second frame, not in the one that
            // arms it.
            invoke([this] { log_->push_back("delayed call"); }, 0.0f);
            // The target is the recorder's own position, so nothing moves and the trigger overlap
            // is left alone. The 0.02 s match one frame of the test, so the tween is due to
            // complete in the second frame.
            engine::tween::move(object(), object().position(), 0.02f).onComplete([this] {
                log_->push_back("tween completed");
            });
            partner_->setPosition(object().position());  // touches the trigger in the next fixed step
        } else if (frame_ == 2) {
            // Both requests wait for the end of the frame: the expected log has the sequence, the
            // delayed call and the tween between this update and the first destruction.
            world().destroy(*victim_);
            world().loadScene(1);
        }
    }
    void onDestroy() override { log_->push_back("recorder destroyed"); }

private:
    // Uses log_ through this after resuming, so the recorder has to be alive in the next frame.
    engine::Sequence noteNextFrame() {
        co_await engine::nextFrame();
        log_->push_back("sequence");
    }
    Log* log_;
    Ref<Object> partner_, victim_;
    int frame_ = 0;
};

TEST(EngineFrame, RunsEachStageInOrder) {
    Log log;  // before the world: its objects write to it as they go
    World world;
    world.registerScene(0, [&](World& w) {
        enginetest::addMainCamera(w);
        Object& partner = w.create("Partner");
        // Starts away from the recorder, so they do not touch until the first update moves the
        // partner and the enter event falls in the second frame.
        partner.setPosition({5, 0, 0});
        partner.addComponent<engine::BoxCollider2D>(engine::Vec2{0.5f, 0.5f});
        Object& victim = w.create("Victim");
        victim.addComponent<Probe>().onDestroyed = [&](Probe&) { log.push_back("victim destroyed"); };
        Object& recorder = w.create("Recorder");
        recorder.addComponent<engine::BoxCollider2D>(engine::Vec2{2, 2}, engine::Vec2{}, true);
        recorder.addComponent<FrameRecorder>(&log, Ref<Object>(partner), Ref<Object>(victim));
    });
    world.registerScene(1, [&](World&) { log.push_back("scene 1 built"); });
    world.loadSceneNow(0);

    const float dt = 0.02f;  // exactly one fixed step a frame
    world.step(dt);
    // Drops the notes of the arming frame, so only the second frame is compared.
    log.clear();
    enginetest::pressAt(world, 0.8f, 0.8f);  // on the recorder, clear of the partner
    world.step(dt);

    // The end of the list fixes the order of the frame end: destroy requests first, then the old
    // scene is torn down, and only then is the new one built.
    const Log expected{"fixed step",         "trigger",      "pointer down",    "update",
                       "sequence",           "delayed call", "tween completed", "victim destroyed",
                       "recorder destroyed", "scene 1 built"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(world.sceneIndex(), 1);
}

// Runs as far as the co_await inside startSequence, which is why "sequence began" is logged before
// the second object's update of that frame.
engine::Sequence noteAroundOneFrame(Log* log) {
    log->push_back("sequence began");
    co_await engine::wait(0.0f);
    log->push_back("sequence resumed");
}

TEST(EngineFrame, SequenceWaitingZeroResumesAfterEveryUpdateOfTheNextFrame) {
    Log log;  // before the world: its objects write to it as they go
    World world;
    // The expected log relies on First updating before Second, the order in which they are
    // created.
    Object& first = world.create("First");
    Object& second = world.create("Second");
    first.addComponent<Probe>().onUpdate = [&](Probe& self) {
        log.push_back("first update");
        // Probe has already counted this update when it calls onUpdate, so 1 means the first frame
        // and the sequence starts just once.
        if (self.updates == 1) self.startSequence(noteAroundOneFrame(&log));
    };
    second.addComponent<Probe>().onUpdate = [&](Probe&) { log.push_back("second update"); };

    enginetest::steps(world, 3, 1.0f / 60.0f);

    // Frame 1 gives three entries, with the start of the sequence between the two updates. Frame 2
    // gives three, with the resume after both updates. Frame 3 gives the last two.
    const Log expected{"first update",  "sequence began",   "second update", "first update",
                       "second update", "sequence resumed", "first update",  "second update"};
    EXPECT_EQ(log, expected);
}

// The per-frame step sees the pointer exactly as the pointer step used it, in the same frame.
struct PointerCase {
    const char* name;
    float x, y;
    const char* event;  ///< what the pointer step reports first
    int frame;          ///< the frame (1 or 2 of a tap) in which it happens
};

class EnginePointerBeforeUpdate : public testing::TestWithParam<PointerCase> {};

TEST_P(EnginePointerBeforeUpdate, EventsComeFirstAndMatchWhatUpdateReads) {
    const PointerCase& c = GetParam();
    Log log;  // before the world: its objects write to it as they go
    World world;
    enginetest::addMainCamera(world);
    Object& reader = world.create("Reader");
    reader.addComponent<Probe>().onUpdate = [&](Probe& self) {
        auto& in = self.world().input();
        const engine::Vec3 p = self.world().pointerWorld();
        std::ostringstream line;
        // Rounds the position to whole units, so small float errors in the conversion from screen
        // to world do not change the text.
        line << "update frame " << self.updates << (in.pointerWentDown() ? " down" : "")
             << (in.pointerWentUp() ? " up" : "") << " at " << std::lround(p.x) << "," << std::lround(p.y);
        log.push_back(line.str());
    };
    Object& button = world.create("Button");
    button.setPosition({-3, 0, 0});
    button.addComponent<engine::Image>("UI/Button", engine::Vec2{2, 1});
    // The listener belongs to a second Probe on the reader, one with no onUpdate set, so it adds
    // no update lines of its own.
    button.addComponent<engine::Button>().addListener(reader.addComponent<Probe>(),
                                                      [&] { log.push_back("click"); });
    Object& thing = world.create("Thing");
    thing.setPosition({3, 0, 0});
    thing.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1});
    thing.addComponent<Probe>().onDown = [&](Probe&) { log.push_back("pointer down"); };

    // Uses up update 1 before the tap, so the press is read in update 2 and the release in update
    // 3.
    world.step(1.0f / 60.0f);
    log.clear();
    enginetest::tapAt(world, c.x, c.y);

    const std::string at = " at " + std::to_string(std::lround(c.x)) + "," + std::to_string(std::lround(c.y));
    // Builds three lines with the event before the update of its frame. ObjectPressed gives
    // "pointer down", "update frame 2 down at 3,0", "update frame 3 up at 3,0"; ButtonClicked
    // gives "update frame 2 down at -3,0", "click", "update frame 3 up at -3,0".
    Log expected{c.frame == 1 ? c.event : "update frame 2 down" + at};
    if (c.frame == 1) expected.push_back("update frame 2 down" + at);
    if (c.frame == 2) expected.push_back(c.event);
    expected.push_back("update frame 3 up" + at);
    EXPECT_EQ(log, expected);
}

// The x values have to match where the test puts the Thing (3) and the Button (-3).
INSTANTIATE_TEST_SUITE_P(Engine, EnginePointerBeforeUpdate,
                         testing::Values(PointerCase{"ObjectPressed", 3, 0, "pointer down", 1},
                                         PointerCase{"ButtonClicked", -3, 0, "click", 2}),
                         enginetest::rowName);

struct FixedCase {
    const char* name;
    float dt;
    float timeScale;
    int frames;
    int fixedSteps;
};

class EngineFixedStep : public testing::TestWithParam<FixedCase> {};

TEST_P(EngineFixedStep, CountsFixedStepsOfScaledTime) {
    const FixedCase& c = GetParam();
    World world;
    Probe& probe = world.create("Probe").addComponent<Probe>();
    world.setTimeScale(c.timeScale);

    enginetest::steps(world, c.frames, c.dt);

    EXPECT_EQ(probe.fixedUpdates, c.fixedSteps);
    // Updates follow frames, not scaled time: the frozen row still gets 60 of them with no fixed
    // step at all.
    EXPECT_EQ(probe.updates, c.frames);
    EXPECT_FLOAT_EQ(world.time().deltaTime, c.dt * c.timeScale);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, c.dt);
    // Holds for the capped row too: its single 3 s frame runs only 50 fixed steps, yet the clock
    // moves on by the full 3 s.
    EXPECT_NEAR(world.time().time, c.frames * c.dt * c.timeScale, 1e-5);
    EXPECT_NEAR(world.time().unscaledTime, c.frames * c.dt, 1e-5);
}

// With a step of 0.02 s, one second of scaled time gives 50 steps, half speed 25 and double speed
// 100; ten frames of 0.1 s take 5 each. Neither 1/60 nor 0.02 is exact in binary, so rounding must
// not turn 50 into 49. The 3 s frame would need 150 and stops at 50.
INSTANTIATE_TEST_SUITE_P(Engine, EngineFixedStep,
                         testing::Values(FixedCase{"SixtyFps", 1.0f / 60, 1.0f, 60, 50},
                                         FixedCase{"SixtyFpsFrozen", 1.0f / 60, 0.0f, 60, 0},
                                         FixedCase{"SixtyFpsHalfSpeed", 1.0f / 60, 0.5f, 60, 25},
                                         FixedCase{"SixtyFourFps", 1.0f / 64, 1.0f, 64, 50},
                                         FixedCase{"TenFps", 0.1f, 1.0f, 10, 50},
                                         FixedCase{"OneLongFrame", 1.0f, 1.0f, 1, 50},
                                         FixedCase{"OneTooLongFrameIsCapped", 3.0f, 1.0f, 1, 50},
                                         FixedCase{"DoubleSpeed", 1.0f / 60, 2.0f, 60, 100}),
                         enginetest::rowName);

// A frame time too big to count down in steps of 0.02 s must neither stall the frame nor leave a
// debt that later frames pay off.
class EngineHugeFrame : public testing::TestWithParam<float> {};

TEST_P(EngineHugeFrame, RunsAtMostFiftyFixedStepsAndDropsTheRest) {
    World world;
    Probe& probe = world.create("Probe").addComponent<Probe>();

    world.step(GetParam());
    EXPECT_EQ(probe.fixedUpdates, World::kMaxFixedStepsPerFrame);
    EXPECT_EQ(probe.updates, 1);

    // One more step of 0.02 s has to add exactly one fixed step. Time kept from the huge frame
    // would add more.
    world.step(0.02f);
    EXPECT_EQ(probe.fixedUpdates, World::kMaxFixedStepsPerFrame + 1);
}

// 1.5 s would need 75 steps, so 25 are dropped. At 1e38 and infinity, taking away 0.02 leaves the
// float unchanged, so a loop that only subtracts would never end.
INSTANTIATE_TEST_SUITE_P(Engine, EngineHugeFrame,
                         testing::Values(1.5f, 1e5f, 1e38f, std::numeric_limits<float>::infinity()));

TEST(EngineFrame, StartRunsOnceBeforeTheFirstUpdateInWhichTheComponentIsEnabled) {
    World world;
    Object& object = world.create("Late");
    Probe& probe = object.addComponent<Probe>();
    EXPECT_EQ(probe.awakes, 1);  // a live object's new component awakes at once
    // Switched off before the first step, so the start hook is still due when the component is
    // enabled later.
    probe.setEnabled(false);
    probe.onStart = [](Probe& self) { EXPECT_EQ(self.updates, 0); };

    // Half a second would be 25 fixed steps for an enabled component; this one gets none.
    enginetest::steps(world, 5, 0.1f);
    EXPECT_EQ(probe.starts, 0);
    EXPECT_EQ(probe.fixedUpdates, 0);

    probe.setEnabled(true);
    world.step(0.1f);
    EXPECT_EQ(probe.starts, 1);
    EXPECT_EQ(probe.updates, 1);
    // Five steps for this 0.1 s frame alone; the frames spent disabled are not made up for.
    EXPECT_EQ(probe.fixedUpdates, 5);

    // Three more frames: the component off, then the component on but its object inactive, then
    // both on. Only the last one updates, so updates goes from 1 to 2, and neither start nor awake
    // runs again.
    probe.setEnabled(false);
    world.step(0.1f);
    object.setActive(false);
    probe.setEnabled(true);
    world.step(0.1f);
    object.setActive(true);
    world.step(0.1f);
    EXPECT_EQ(probe.starts, 1);
    EXPECT_EQ(probe.updates, 2);
    EXPECT_EQ(probe.awakes, 1);
}

}  // namespace
