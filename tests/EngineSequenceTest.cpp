// Timed sequences and delayed calls: game-time waits, ownership, stopping, and self-destruction.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTestSupport.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::Sequence;
using engine::SequenceId;
using engine::World;
using enginetest::PrintTo;
using enginetest::Probe;

constexpr float kFrame = 0.125f;  // a binary fraction, so game time adds up exactly

// Adds to the counter instead of setting it, so a sequence wrongly resumed twice would show as 2.
// The counter is the caller's and must outlive the sequence.
Sequence waitThenCount(float seconds, int* done) {
    co_await engine::wait(seconds);
    ++*done;
}

// Never finishes by itself, so when the count stops rising, something outside has stopped it.
// Started between frames, it ticks for the first time in the very next one.
Sequence tickEveryFrame(int* ticks) {
    for (;;) {
        co_await engine::nextFrame();
        ++*ticks;
    }
}

struct WaitCase {
    const char* name;
    float timeScale;
    float seconds;
    int frames;  ///< frames of kFrame after which the wait is over (0: never)
};

class EngineSequenceWait : public testing::TestWithParam<WaitCase> {};

TEST_P(EngineSequenceWait, CountsScaledTime) {
    const WaitCase& c = GetParam();
    World world;
    world.setTimeScale(c.timeScale);
    int done = 0;
    world.create("Owner").addComponent<Probe>().startSequence(waitThenCount(c.seconds, &done));

    // A wait that must never end has no last frame to check, and frames - 1 would be negative, so
    // this case runs 200 frames and expects nothing.
    if (c.frames == 0) {
        enginetest::steps(world, 200, kFrame);
        EXPECT_EQ(done, 0);
        return;
    }
    // Checks both sides of the boundary: not yet done one frame early, done exactly on time. For a
    // zero wait this makes no step at all, which proves that startSequence does not run past the
    // wait on the spot.
    enginetest::steps(world, c.frames - 1, kFrame);
    EXPECT_EQ(done, 0);
    world.step(kFrame);
    EXPECT_EQ(done, 1);
}

// Each frame adds 0.125 times the scale. At half speed that is 0.0625, so 0.5 seconds take 8
// frames; at double speed it is 0.25, so they take 2. A zero wait needs no time to pass and thus
// ends even while frozen.
INSTANTIATE_TEST_SUITE_P(Engine, EngineSequenceWait,
                         testing::Values(WaitCase{"HalfSecond", 1.0f, 0.5f, 4},
                                         WaitCase{"HalfSpeed", 0.5f, 0.5f, 8},
                                         WaitCase{"DoubleSpeed", 2.0f, 0.5f, 2},
                                         WaitCase{"Frozen", 0.0f, 0.5f, 0},
                                         WaitCase{"ZeroIsTheNextFrame", 1.0f, 0.0f, 1},
                                         WaitCase{"ZeroWhileFrozenIsStillTheNextFrame", 0.0f, 0.0f, 1}),
                         enginetest::rowName);

TEST(EngineSequence, FrozenWaitGoesOnWhenTimeRunsAgain) {
    World world;
    int done = 0;
    world.create("Owner").addComponent<Probe>().startSequence(waitThenCount(0.5f, &done));
    // Two frames bring the wait to 0.25 of its 0.5 seconds, and the 50 frozen ones add nothing.
    // The next frame reaches 0.375, still too early, and the one after completes it.
    enginetest::steps(world, 2, kFrame);
    world.setTimeScale(0.0f);
    enginetest::steps(world, 50, kFrame);
    world.setTimeScale(1.0f);
    enginetest::steps(world, 1, kFrame);
    EXPECT_EQ(done, 0);
    enginetest::steps(world, 1, kFrame);
    EXPECT_EQ(done, 1);
}

// However its owner ends, a sequence stops and never resumes.
struct OwnerEndCase {
    const char* name;
    std::function<void(World&, Probe&, SequenceId)> end;
    int lastTicks;  ///< the owner ends after 3 ticks; an end-of-frame destroy lets one more run
};

class EngineSequenceOwner : public testing::TestWithParam<OwnerEndCase> {};

TEST_P(EngineSequenceOwner, StopsWithItsOwnerForGood) {
    World world;
    Object& parent = world.create("Parent");
    // The owner sits under a parent so that one case can end it from above, by destroying the
    // parent.
    Probe& owner = world.create("Owner", &parent)->addComponent<Probe>();
    int ticks = 0;
    const SequenceId id = owner.startSequence(tickEveryFrame(&ticks));
    enginetest::steps(world, 3, kFrame);
    // An assertion that ends the test, since each lastTicks value in the table is reckoned from
    // exactly three ticks.
    ASSERT_EQ(ticks, 3);

    // Taken while the owner surely lives. After end() the plain reference may dangle, so only the
    // Ref can tell whether there is still a component to ask about the sequence; it stays set
    // where the sequence alone was stopped.
    const Ref<Probe> ref(owner);
    GetParam().end(world, owner, id);
    enginetest::steps(world, 20, kFrame);

    EXPECT_EQ(ticks, GetParam().lastTicks);
    if (ref) {
        EXPECT_FALSE(ref->isRunning(id));
    }
}

// The ends are applied between frames. An object marked for the end of the frame therefore lives
// through the fourth frame and ticks there, giving 4, while the other ends take effect before it
// and leave 3.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineSequenceOwner,
    testing::Values(
        OwnerEndCase{"ObjectDestroyedAtEndOfFrame",
                     [](World& w, Probe& p, SequenceId) { w.destroy(p.object()); }, 4},
        OwnerEndCase{"ObjectDestroyedAtOnce",
                     [](World& w, Probe& p, SequenceId) { w.destroyImmediate(p.object()); }, 3},
        OwnerEndCase{"ParentDestroyedAtOnce",
                     [](World& w, Probe& p, SequenceId) { w.destroyImmediate(*p.object().parent()); }, 3},
        OwnerEndCase{"ComponentRemoved", [](World&, Probe& p, SequenceId) { p.object().removeComponent(p); },
                     3},
        OwnerEndCase{"StopAllSequences", [](World&, Probe& p, SequenceId) { p.stopAllSequences(); }, 3},
        OwnerEndCase{"StopSequence", [](World&, Probe& p, SequenceId id) { p.stopSequence(id); }, 3},
        OwnerEndCase{"SceneUnloaded",
                     [](World& w, Probe&, SequenceId) {
                         w.registerScene(1, [](World&) {});
                         w.loadSceneNow(1);
                     },
                     3}),
    enginetest::rowName);

// Restarts itself every frame, as a spawner does.
class Spawner : public engine::Behaviour<Spawner> {
public:
    int spawned = 0;
    void start() override { startSequence(again()); }

private:
    Sequence again() {
        co_await engine::wait(0.0f);
        ++spawned;
        // Starts its successor from inside its own step, so the owner's set of sequences changes
        // while the engine is running it. The successor waits at once, which keeps this to one
        // spawn per frame instead of an endless loop within one.
        startSequence(again());
    }
};

TEST(EngineSequence, StopAllSequencesBetweenTwoFramesStopsASelfRestartingSpawner) {
    World world;
    Spawner& spawner = world.create("Spawner").addComponent<Spawner>();
    // When the count reads 4, the fifth sequence is already started and waiting, and it is the one
    // that must be stopped. The remaining frames give a survivor ample room to push the count past
    // 4.
    world.create("Referee").addComponent<Probe>().onUpdate = [&](Probe&) {
        if (spawner.spawned == 4) spawner.stopAllSequences();
    };
    enginetest::steps(world, 30, 1.0f / 60.0f);
    EXPECT_EQ(spawner.spawned, 4);
}

// Two sequences of one owner: one stops the other from inside its own step.
class Pair : public engine::Behaviour<Pair> {
public:
    int ticks = 0;
    SequenceId ticker = 0;
    Sequence stopTickerOnSecondFrame() {
        co_await engine::nextFrame();
        co_await engine::nextFrame();
        // Reads the id when it resumes and not when it is started, so the test may start this
        // sequence first and fill in ticker afterwards.
        stopSequence(ticker);
    }
};

struct StopCase {
    const char* name;
    bool tickerFirst;  ///< whether the ticker runs before the stopper within a frame
    int ticks;
};

class EngineSequenceStop : public testing::TestWithParam<StopCase> {};

TEST_P(EngineSequenceStop, StopSequenceInsideAnotherSequence) {
    World world;
    Pair& pair = world.create("Pair").addComponent<Pair>();
    // The order of the two starts decides which sequence runs first within a frame, and that order
    // is all that differs between the two cases.
    if (GetParam().tickerFirst) pair.ticker = pair.startSequence(tickEveryFrame(&pair.ticks));
    const SequenceId stopper = pair.startSequence(pair.stopTickerOnSecondFrame());
    if (!GetParam().tickerFirst) pair.ticker = pair.startSequence(tickEveryFrame(&pair.ticks));

    enginetest::steps(world, 20, kFrame);

    EXPECT_EQ(pair.ticks, GetParam().ticks);
    EXPECT_FALSE(pair.isRunning(pair.ticker));
    EXPECT_FALSE(pair.isRunning(stopper));
}

// The stop comes in the second frame. A ticker that runs first has ticked in frames 1 and 2 by
// then, giving 2; one that runs second loses its turn in frame 2 and stays at 1.
INSTANTIATE_TEST_SUITE_P(Engine, EngineSequenceStop,
                         testing::Values(StopCase{"TickerAlreadyRanThisFrame", true, 2},
                                         StopCase{"TickerStoppedBeforeItsTurn", false, 1}),
                         enginetest::rowName);

class SelfStopper : public engine::Behaviour<SelfStopper> {
public:
    SequenceId id = 0;
    int before = 0, after = 0, never = 0;
    Sequence run() {
        co_await engine::nextFrame();
        ++before;
        // The id is known only after startSequence has returned, so the wait before this line is
        // needed: without it the sequence could ask to stop before the test had stored the id.
        stopSequence(id);
        ++after;  // a sequence that stops itself still finishes the step it is in
        co_await engine::nextFrame();
        ++never;
    }
};

TEST(EngineSequence, ASequenceThatStopsItselfEndsAtItsNextWait) {
    World world;
    SelfStopper& s = world.create("Self").addComponent<SelfStopper>();
    s.id = s.startSequence(s.run());
    enginetest::steps(world, 10, kFrame);
    EXPECT_EQ(s.before, 1);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(s.never, 0);
}

struct SelfDestructCase {
    const char* name;
    std::function<void(World&, Object&)> destroy;
};

class SelfDestruct : public engine::Behaviour<SelfDestruct> {
public:
    explicit SelfDestruct(std::function<void(World&, Object&)> how) : how_(std::move(how)) {}
    int stepsAfter = 0, never = 0;
    void start() override { startSequence(run()); }

private:
    Sequence run() {
        co_await engine::nextFrame();
        // This may destroy the component that holds how_ while how_ is still being called, and the
        // next line writes to that component. Both rely on its memory outlasting the step that is
        // running.
        how_(world(), object());
        ++stepsAfter;
        co_await engine::nextFrame();
        ++never;
    }
    std::function<void(World&, Object&)> how_;
};

class EngineSequenceSelfDestruct : public testing::TestWithParam<SelfDestructCase> {};

TEST_P(EngineSequenceSelfDestruct, ASequenceMayDestroyItsOwnObject) {
    World world;
    Object& parent = world.create("Parent");
    Object& self = *world.create("Self", &parent);
    SelfDestruct& s = self.addComponent<SelfDestruct>(GetParam().destroy);
    int neighbourTicks = 0;
    // A second component's sequence on the same object, to show that the destruction ends its
    // neighbours' sequences and not just the one that caused it.
    self.addComponent<Probe>().startSequence(tickEveryFrame(&neighbourTicks));
    const Ref<Object> ref(self);
    const Ref<SelfDestruct> seq(s);

    enginetest::steps(world, 2, kFrame);  // start, then the step that destroys

    EXPECT_FALSE(ref);
    EXPECT_FALSE(seq);
    // How often the neighbour ticked before the end depends on the kind of destruction and on the
    // order within the frame, so the count is compared with itself later and not with a fixed
    // number.
    const int ticksAtDeath = neighbourTicks;
    enginetest::steps(world, 10, kFrame);
    EXPECT_EQ(neighbourTicks, ticksAtDeath);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineSequenceSelfDestruct,
    testing::Values(SelfDestructCase{"AtEndOfFrame", [](World& w, Object& o) { w.destroy(o); }},
                    SelfDestructCase{"AtOnce", [](World& w, Object& o) { w.destroyImmediate(o); }},
                    SelfDestructCase{"ParentAtOnce",
                                     [](World& w, Object& o) { w.destroyImmediate(*o.parent()); }}),
    enginetest::rowName);

// Throws only after a wait, so the exception arises while the engine steps the sequence and not
// inside the caller's startSequence.
Sequence failNextFrame() {
    co_await engine::nextFrame();
    throw std::runtime_error("no dish");
}

TEST(EngineSequence, ASequenceThatThrowsIsLoggedAndTheOthersGoOn) {
    World world;
    Probe& owner = world.create("Owner").addComponent<Probe>();
    int ticks = 0;
    // The failing sequence is started first, so the ticker's turn comes after the throw in the
    // same frame. A count of 3 then shows that it did not miss that frame, and the single log
    // entry that the failed one is not resumed.
    owner.startSequence(failNextFrame());
    owner.startSequence(tickEveryFrame(&ticks));
    enginetest::steps(world, 3, kFrame);
    EXPECT_EQ(world.log().count("sequence failed: no dish"), 1);
    EXPECT_EQ(ticks, 3);
}

// Delayed calls: each call lands in the first frame at or after its time; the table lists those frames.
struct DelayedCase {
    const char* name;
    float delay;
    float period;  ///< < 0: a single call
    // Counted from 1, so 0 means that end is never called.
    int endAfterFrame;
    std::function<void(World&, Probe&)> end;
    std::vector<int> frames;
};

class EngineDelayedCall : public testing::TestWithParam<DelayedCase> {};

TEST_P(EngineDelayedCall, RunsOnGameTimeUntilItsComponentGoes) {
    const DelayedCase& c = GetParam();
    World world;
    Probe& owner = world.create("Owner").addComponent<Probe>();
    std::vector<int> calls;
    // Notes the number of the frame instead of a mere count, so a call that comes early, late or
    // twice in one frame shows up in the comparison.
    const auto call = [&] { calls.push_back(static_cast<int>(world.time().frameCount)); };
    if (c.period < 0)
        owner.invoke(call, c.delay);
    else
        owner.invokeRepeating(call, c.delay, c.period);

    for (int frame = 1; frame <= 12; ++frame) {
        world.step(kFrame);
        if (frame == c.endAfterFrame) c.end(world, owner);
    }
    EXPECT_EQ(calls, c.frames);
}

const auto kNoEnd = [](World&, Probe&) {};

// A repeat is reckoned from the time the last call was due, not from when it ran. From now with a
// period of 0.25, the first call is due at 0 but runs in frame 1, and the second still comes in
// frame 2, not 3. At half speed, three frames give 0.375 seconds; the call due at 0.75 needs six
// more of 0.0625 and lands in frame 9, and the next one would come only after the twelfth.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineDelayedCall,
    testing::Values(
        DelayedCase{"InvokeAfterHalfASecond", 0.5f, -1, 0, kNoEnd, {4}},
        DelayedCase{"InvokeAtOnceRunsNextFrame", 0.0f, -1, 0, kNoEnd, {1}},
        DelayedCase{"Repeating", 0.25f, 0.5f, 0, kNoEnd, {2, 6, 10}},
        DelayedCase{"RepeatingFromNow", 0.0f, 0.25f, 0, kNoEnd, {1, 2, 4, 6, 8, 10, 12}},
        DelayedCase{"NotStoppedByStopAllSequences",
                    0.25f,
                    0.5f,
                    3,
                    [](World&, Probe& p) { p.stopAllSequences(); },
                    {2, 6, 10}},
        DelayedCase{"CancelInvokes", 0.25f, 0.5f, 3, [](World&, Probe& p) { p.cancelInvokes(); }, {2}},
        DelayedCase{
            "ComponentRemoved", 0.25f, 0.5f, 3, [](World&, Probe& p) { p.object().removeComponent(p); }, {2}},
        DelayedCase{
            "ObjectDestroyed", 0.25f, 0.5f, 3, [](World& w, Probe& p) { w.destroy(p.object()); }, {2}},
        DelayedCase{"ObjectDestroyedAtOnce",
                    0.25f,
                    0.5f,
                    3,
                    [](World& w, Probe& p) { w.destroyImmediate(p.object()); },
                    {2}},
        DelayedCase{"FrozenTime", 0.25f, 0.5f, 3, [](World& w, Probe&) { w.setTimeScale(0.0f); }, {2}},
        DelayedCase{"HalfSpeed", 0.25f, 0.5f, 3, [](World& w, Probe&) { w.setTimeScale(0.5f); }, {2, 9}}),
    enginetest::rowName);

TEST(EngineDelayedCall, ACallMayRemoveItsOwnComponentOrScheduleMore) {
    World world;
    Probe& owner = world.create("Owner").addComponent<Probe>();
    int calls = 0;
    owner.invokeRepeating(
        [&] {
            ++calls;
            owner.invoke([&] { calls += 100; }, 0.0f);  // runs in the next frame's pass
            // Comes last because it removes the component that owns the call now running. Of the
            // five follow-ups scheduled, two are still pending at this point and must go with the
            // owner; if they ran, the total would be 505.
            if (calls > 300) owner.object().removeComponent(owner);
        },
        0.0f, 0.125f);
    enginetest::steps(world, 10, kFrame);
    EXPECT_EQ(calls, 305);  // five repeats and three follow-ups before the fifth repeat removes the owner
}

}  // namespace
