// Objects: destruction timing, children, copies of templates, scene loads, persistence, look-ups, Ref.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/BoxCollider2D.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::Vec3;
using engine::World;
using enginetest::PrintTo;
using enginetest::Probe;
using Log = std::vector<std::string>;

constexpr float kFrame = 0.125f;  // a binary fraction, so game time adds up exactly

// --- Destruction ------------------------------------------------------------------------------

struct DestroyCase {
    const char* name;
    // Receives the world as well as the target, so that a case can alter the time scale or make
    // two requests in one update.
    std::function<void(World&, Object&)> destroy;  ///< asked for in the update of frame 2
    int lastFrameSeen;  ///< the last frame in which a later component still reached the object
};

class EngineDestroy : public testing::TestWithParam<DestroyCase> {};

// The order of creation matters: Killer updates before Watcher within a frame, so Watcher sees at
// once whether the target outlived the request made in that same frame.
TEST_P(EngineDestroy, ObjectIsReachableUntilItsTimeThenGone) {
    World world;
    Object& killer = world.create("Killer");
    Object& target = world.create("Target");
    const Ref<Object> ref(target);
    killer.addComponent<Probe>().onUpdate = [&](Probe& self) {
        // Fires in one update only. Asking again in later frames would make a second request on an
        // object that may already be gone.
        if (self.updates == 2) GetParam().destroy(world, target);
    };
    int lastSeen = 0;
    world.create("Watcher").addComponent<Probe>().onUpdate = [&](Probe& self) {
        // Both the Ref and the look-up by name must still reach the target for the frame to count,
        // so lastSeen stops growing as soon as either one loses it.
        if (ref && world.find("Target") == ref.get()) lastSeen = self.updates;
    };

    // Twenty frames are 2.5 seconds at full speed, well past the last expected frame, 10, so a
    // target that goes too late is noticed.
    enginetest::steps(world, 20, kFrame);

    EXPECT_EQ(lastSeen, GetParam().lastFrameSeen);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.find("Target"), nullptr);
    // Killer and Watcher are left.
    EXPECT_EQ(world.liveObjectCount(), 2u);
}

// The request falls in frame 2 and a frame lasts 0.125 seconds. A delay of 0.5 is four frames, so
// the target is last seen in frame 2 + 4 = 6. Without a delay it is seen through frame 2, and with
// immediate destruction only through frame 1, because Killer runs before Watcher.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineDestroy,
    testing::Values(DestroyCase{"AtEndOfFrame", [](World& w, Object& o) { w.destroy(o); }, 2},
                    DestroyCase{"AtOnce", [](World& w, Object& o) { w.destroyImmediate(o); }, 1},
                    DestroyCase{"AfterHalfASecond", [](World& w, Object& o) { w.destroy(o, 0.5f); }, 6},
                    DestroyCase{"AfterHalfASecondAtHalfSpeed",
                                [](World& w, Object& o) {
                                    // At half speed a frame adds only 0.0625 seconds of game time,
                                    // so the same delay takes eight frames and ends in frame 10.
                                    w.setTimeScale(0.5f);
                                    w.destroy(o, 0.5f);
                                },
                                10},
                    DestroyCase{"SoonerDelayWins",
                                [](World& w, Object& o) {
                                    w.destroy(o, 1.0f);
                                    // A delay of 0.25 is two frames, giving frame 4. Had the first
                                    // request stood, the target would have been seen through frame
                                    // 10.
                                    w.destroy(o, 0.25f);
                                },
                                4},
                    DestroyCase{"DelayedThenAtOnce",
                                [](World& w, Object& o) {
                                    w.destroy(o, 0.25f);
                                    // The pending delayed request must neither hold this one back
                                    // nor act on the object again when its time comes.
                                    w.destroyImmediate(o);
                                },
                                1}),
    enginetest::rowName);

TEST(EngineDestroy, DelayedDestroyWaitsWhileTimeIsFrozen) {
    World world;
    world.setTimeScale(0.0f);
    Object& target = world.create("Target");
    const Ref<Object> ref(target);
    world.destroy(target, 0.5f);
    // A hundred frames would be 12.5 seconds at full speed, but with the scale at zero none of it
    // counts towards the delay.
    enginetest::steps(world, 100, kFrame);
    EXPECT_TRUE(ref);
    world.setTimeScale(1.0f);
    // Four frames of 0.125 are exactly the 0.5 seconds asked for, so the object goes in the
    // fourth. This also shows that the frozen frames did not use up or cancel the request.
    enginetest::steps(world, 4, kFrame);
    EXPECT_FALSE(ref);
}

// Records its object's and parent's names when destroyed.
struct Farewell : engine::Behaviour<Farewell> {
    explicit Farewell(Log* log) : log(log) {}
    // Not owned. The log has to outlive the world, because destroying the world can still call
    // onDestroy and write to it.
    Log* log;
    void onDestroy() override {
        // Read during the call itself, so an entry naming the parent proves that the parent was
        // still there when the child went.
        const Object* parent = object().parent();
        log->push_back(object().name() + " under " + (parent ? parent->name() : "nothing"));
    }
};

// The parameter picks the way of destroying: true for at once, false for the end of the frame.
class EngineDestroyTree : public testing::TestWithParam<bool> {};

TEST_P(EngineDestroyTree, DestroyingAnObjectDestroysItsChildrenFirst) {
    Log log;  // before the world: its objects write to it as they go
    World world;
    Object& root = world.create("Root");
    Object& tray = *world.create("Tray", &root);
    Object& cup = *world.create("Cup", &tray);
    Object& plate = *world.create("Plate", &tray);
    Object& bowl = *world.create("Bowl", &plate);
    // Root carries no Farewell, since it is meant to survive.
    for (Object* o : {&tray, &cup, &plate, &bowl}) o->addComponent<Farewell>(&log);
    const std::vector<Ref<Object>> refs{tray, cup, plate, bowl};

    if (GetParam())
        world.destroyImmediate(tray);
    else
        world.destroy(tray);
    // Needed for the deferred case, which does its work here. In the immediate case everything is
    // already gone, and the frame must add no second entries.
    world.step(kFrame);

    for (const auto& ref : refs) EXPECT_FALSE(ref);
    // Children go in sibling order, each with its own subtree first: Cup, then Bowl before Plate,
    // and Tray last. Each child still finds its parent by name.
    EXPECT_EQ(log, (Log{"Cup under Tray", "Bowl under Plate", "Plate under Tray", "Tray under Root"}));
    EXPECT_EQ(root.childCount(), 0);
    EXPECT_EQ(world.liveObjectCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineDestroyTree, testing::Bool(),
                         [](const auto& info) { return info.param ? "AtOnce" : "AtEndOfFrame"; });

TEST(EngineDestroy, ADestroyedChildLeavesItsSiblingsInOrder) {
    World world;
    Object& shelf = world.create("Shelf");
    world.create("A", &shelf);
    Object& b = *world.create("B", &shelf);
    world.create("C", &shelf);
    // The middle child is the one removed, so a removal that swaps in the last child or leaves a
    // gap would show in the checks below.
    world.destroy(b);
    EXPECT_EQ(shelf.childCount(), 3);  // still there until the frame ends
    world.step(kFrame);
    ASSERT_EQ(shelf.childCount(), 2);
    EXPECT_EQ(shelf.child(0)->name(), "A");
    EXPECT_EQ(shelf.child(1)->name(), "C");
    // An index past the end or below zero gives null, so a caller may probe for a child without
    // checking the count.
    EXPECT_EQ(shelf.child(2), nullptr);
    EXPECT_EQ(shelf.child(-1), nullptr);
}

TEST(EngineDestroy, ObjectsDestroyedFromOnDestroyGoInTheSameFrame) {
    World world;
    Object& first = world.create("First");
    Object& second = world.create("Second");
    const Ref<Object> secondRef(second);
    // This request arrives while the frame's destructions are already running. The single step
    // below shows that they also take in what is added on the way, and do not leave it for the
    // next frame.
    first.addComponent<Probe>().onDestroyed = [&](Probe&) { world.destroy(second); };
    world.destroy(first);
    world.step(kFrame);
    EXPECT_FALSE(secondRef);
}

// --- Copies -----------------------------------------------------------------------------------

engine::Sequence tickEveryFrame(int* ticks) {
    // The loop has no end of its own. It waits before it counts, so starting the sequence adds
    // nothing and each later frame adds one.
    for (;;) {
        co_await engine::nextFrame();
        ++*ticks;
    }
}

// Holds one value that a copy must take over and two counters that show which callbacks ran on
// which instance.
struct Settings : engine::Behaviour<Settings> {
    int portions = 0;
    int awakes = 0;
    int updates = 0;
    void awake() override { ++awakes; }
    void update() override { ++updates; }
};

class EngineCopy : public testing::Test {
protected:
    // Builds the template Dish > Lid > Knob. Lid is switched off, so the copies can be checked for
    // an inactive child and for a component beneath it.
    EngineCopy() {
        dish.setTag("Food");
        dish.addComponent<Settings>().portions = 3;
        auto& sprite = dish.addComponent<engine::SpriteRenderer>("Art/Dish", 5);
        sprite.setColor({0.5f, 0.25f, 1, 1});
        // The box is offset by half a unit to the right and is a trigger, values that differ from
        // one another so that a swapped or dropped setting shows up.
        dish.addComponent<engine::BoxCollider2D>(engine::Vec2{2, 1}, engine::Vec2{0.5f, 0}, true);
        Object& lid = *world.create("Lid", &dish);
        lid.setLocalPosition({0, 1, 0});
        lid.setActive(false);
        world.create("Knob", &lid)->addComponent<Settings>();
    }
    // Has to stand before dish, whose initialiser calls into it. Both exist by the time the
    // constructor body runs.
    World world;
    Object& dish = world.createTemplate("Dish");
};

TEST_F(EngineCopy, CopyIsNamedAfterItsTemplateAndKeepsItsTree) {
    // This form takes a position and returns a reference. The form that also takes a parent
    // returns a pointer, which is null when the parent is refused.
    Object& copy = world.instantiate(dish, {3, 4, 0});
    EXPECT_EQ(copy.name(), "Dish(Clone)");
    EXPECT_EQ(copy.tag(), "Food");
    EXPECT_EQ(copy.position(), (Vec3{3, 4, 0}));
    EXPECT_FALSE(copy.isTemplate());
    ASSERT_EQ(copy.childCount(), 1);
    const Object& lid = *copy.child(0);
    // Only the top object of a copy gets the suffix. Its children keep their names.
    EXPECT_EQ(lid.name(), "Lid");
    EXPECT_FALSE(lid.activeSelf());
    // Lid's local position {0, 1, 0} on top of the copy's {3, 4, 0}.
    EXPECT_EQ(lid.position(), (Vec3{3, 5, 0}));
    ASSERT_EQ(lid.childCount(), 1);
    EXPECT_EQ(lid.child(0)->name(), "Knob");
    // The suffix is added to whatever name the source has, so a copy of a copy carries it twice.
    EXPECT_EQ(world.instantiate(copy, {}).name(), "Dish(Clone)(Clone)");
}

TEST_F(EngineCopy, ComponentsAreCopiedWithTheirSettingsAndAwakeOnce) {
    Object& copy = world.instantiate(dish, {});
    auto* settings = copy.getComponent<Settings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->portions, 3);
    // The counter was zero in the template, so one means that the copy awoke exactly once.
    EXPECT_EQ(settings->awakes, 1);
    // Knob sits under the switched-off Lid and has still been awoken: in a copy, awake does not
    // wait for the object to become active.
    EXPECT_EQ(copy.child(0)->child(0)->getComponent<Settings>()->awakes, 1);
    // Making a copy must not run the template's own callbacks.
    EXPECT_EQ(dish.getComponent<Settings>()->awakes, 0);
    const auto* sprite = copy.getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sortingOrder(), 5);
    EXPECT_EQ(sprite->color(), (engine::Color{0.5f, 0.25f, 1, 1}));
    const auto* box = copy.getComponent<engine::BoxCollider2D>();
    EXPECT_EQ(box->size(), (engine::Vec2{2, 1}));
    EXPECT_EQ(box->offset(), (engine::Vec2{0.5f, 0}));
    EXPECT_TRUE(box->isTrigger());

    // Changing the copy afterwards shows that it has its own component and does not share the
    // template's.
    settings->portions = 9;
    EXPECT_EQ(dish.getComponent<Settings>()->portions, 3);
}

TEST_F(EngineCopy, TemplatesAreNeverFoundUpdatedOrHit) {
    Object& copy = world.instantiate(dish, {10, 0, 0});
    // Puts the template's box where the first point query looks: centred on x 0.5 and 2 wide, it
    // spans -0.5 to 1.5 and would be hit at the origin.
    dish.setPosition({0, 0, 0});
    enginetest::steps(world, 3, kFrame);

    EXPECT_EQ(world.find("Dish"), nullptr);
    EXPECT_EQ(world.findAny("Dish"), nullptr);
    // The template has a Lid as well, made earlier than the copy's, so this fails if children of
    // templates are let in.
    EXPECT_EQ(world.findAny("Lid"), copy.child(0));
    EXPECT_EQ(world.findWithTag("Food"), &copy);
    EXPECT_EQ(world.findAllWithTag("Food").size(), 1u);
    // Knob in the copy has a Settings too, but the component on the copy's top object is the one
    // returned.
    EXPECT_EQ(world.findComponent<Settings>(), copy.getComponent<Settings>());
    EXPECT_EQ(dish.getComponent<Settings>()->updates, 0);
    // One update for each of the three frames, while the template's counter above stayed at zero.
    EXPECT_EQ(copy.getComponent<Settings>()->updates, 3);
    EXPECT_EQ(world.physics().overlapPoint({0, 0}), nullptr);
    // The copy at x 10 has its box centre at 10.5, so this point is a certain hit and shows that
    // the empty result at the origin is not just a dead query.
    EXPECT_EQ(world.physics().overlapPoint({10.5f, 0}), &copy);
    for (const Object* drawn : world.drawList()) EXPECT_FALSE(drawn->isTemplate());
}

TEST_F(EngineCopy, ACopyOfALiveObjectDoesNotCopyItsRunningSequences) {
    Object& original = world.create("Ticker");
    int ticks = 0;
    // The sequence belongs to the original's Probe and counts through a pointer, so a copied
    // sequence would push the same counter to 8.
    original.addComponent<Probe>().startSequence(tickEveryFrame(&ticks));
    Object& copy = world.instantiate(original, {});
    enginetest::steps(world, 4, kFrame);
    EXPECT_EQ(ticks, 4);
    // The copy's Probe did run in all four frames, so the tick count is not low merely because the
    // copy stood still.
    EXPECT_EQ(copy.getComponent<Probe>()->updates, 4);
}

TEST(EngineCopyScene, LoadingAnotherSceneDestroysTheTemplatesOfTheOldOne) {
    World world;
    // Filled by the scene builder and read after the load, when Ref has to report that the objects
    // are gone.
    Ref<Object> tmpl, copy;
    world.registerScene(0, [&](World& w) {
        tmpl = w.createTemplate("Dish");
        // The child makes the template a tree, so the load has to clear away more than its top
        // object.
        w.create("Lid", tmpl.get())->addComponent<Settings>();
        copy = w.instantiate(*tmpl, {1, 0, 0});
    });
    world.registerScene(1, [&](World& w) { w.create("Counter"); });
    world.loadSceneNow(0);
    world.step(kFrame);
    // Only a request. The change of scene happens in the step that follows.
    world.loadScene(1);
    world.step(kFrame);
    EXPECT_FALSE(tmpl);
    EXPECT_FALSE(copy);
    // Counter alone is left, so Lid and its counterpart in the copy have gone too, though no Ref
    // watches them.
    EXPECT_EQ(world.liveObjectCount(), 1u);
    // Runs on for a few frames after the load, when anything still listed for the destroyed
    // objects would be touched.
    enginetest::steps(world, 3, kFrame);
}

// --- Scenes and persistence -------------------------------------------------------------------

TEST(EngineScene, PersistentObjectsSurviveALoadRequestedInsideUpdate) {
    Log log;  // before the world: its objects write to it as they go
    World world;
    Ref<Object> keeper, pocket, scenery;
    int sceneryUpdates = 0;
    world.registerScene(0, [&](World& w) {
        keeper = w.create("Keeper");
        keeper->addComponent<enginetest::Recorder>(&log, "keeper");
        // A child of Keeper. The request for persistence goes through this child, yet Keeper is
        // expected to persist as well.
        pocket = w.create("Pocket", keeper.get());
        w.dontDestroyOnLoad(*pocket);  // marks the whole tree from its root
        keeper->addComponent<Probe>().onUpdate = [&](Probe& self) {
            // Asked for in the second update, while the frame is still going through its objects.
            // The scene must not be torn down under that pass.
            if (self.updates == 2) self.world().loadScene(1);
        };
        // Made after Keeper, so in the frame of the request its update comes after the request.
        // Its count shows whether the frame went on.
        scenery = w.create("Scenery");
        scenery->addComponent<Probe>().onUpdate = [&](Probe&) { ++sceneryUpdates; };
    });
    world.registerScene(1, [&](World& w) {
        // Shares its name with the persistent Keeper, to see which of the two the look-ups prefer.
        w.create("Keeper").addComponent<enginetest::Recorder>(&log, "new keeper");
        Object& registry = w.create("Registry");
        registry.addComponent<enginetest::Recorder>(&log, "registry");
        // Becomes persistent after the first Keeper did, and so should update after it.
        w.dontDestroyOnLoad(registry);
    });
    world.loadSceneNow(0);
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_EQ(sceneryUpdates, 2);  // the rest of the frame still ran
    EXPECT_EQ(world.sceneIndex(), 1);
    // Scenery was not marked persistent, so the load takes it.
    EXPECT_FALSE(scenery);
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(pocket);
    EXPECT_TRUE(keeper->persistent());
    EXPECT_EQ(world.find("Keeper"), world.findAny("Keeper"));
    EXPECT_NE(world.find("Keeper"), keeper.get());  // the scene's own objects come first
    EXPECT_EQ(world.find("Pocket"), pocket.get());
    // The new objects awoke during the load but start only in this frame. The old Keeper neither
    // awakes nor starts again, and its update falls between that of the new Keeper, a scene
    // object, and that of Registry, which joined the persistent ones later.
    world.step(kFrame);

    // The scene's objects come before the persistent ones in every pass.
    EXPECT_EQ(log, (Log{"keeper awake", "keeper start", "keeper update", "keeper update", "new keeper awake",
                        "registry awake", "new keeper start", "registry start", "new keeper update",
                        "keeper update", "registry update"}));
}

TEST(EngineScene, PersistentObjectsSurviveSeveralLoadsWithoutAwakingAgain) {
    World world;
    Ref<Object> keeper;
    world.registerScene(0, [&](World& w) {
        keeper = w.create("Keeper");
        keeper->addComponent<Probe>();
        w.dontDestroyOnLoad(*keeper);
    });
    world.registerScene(1, [](World& w) { w.create("Scenery"); });
    world.registerScene(2, [](World& w) { w.create("Scenery"); });
    world.loadSceneNow(0);
    // Each pass replaces the scene. Returning to scene 1 at the end checks that a scene can be
    // left and loaded again.
    for (int scene : {1, 2, 1}) {
        world.loadScene(scene);
        world.step(kFrame);
    }
    ASSERT_TRUE(keeper);
    // One awake and one start over all the loads: being carried across is not the same as being
    // made again.
    EXPECT_EQ(keeper->getComponent<Probe>()->awakes, 1);
    EXPECT_EQ(keeper->getComponent<Probe>()->starts, 1);
    // Keeper and the Scenery of the last load. A higher number would mean that an earlier Scenery
    // was left behind.
    EXPECT_EQ(world.liveObjectCount(), 2u);
}

TEST(EngineScene, ALoadAskedForAtOnceInsideAFrameWaitsForItsEnd) {
    World world;
    int laterUpdates = 0;
    world.registerScene(0, [&](World& w) {
        // Uses the immediate form from inside a callback, where the old scene is still being
        // updated. Asker is made first, so Later's update comes after the request.
        w.create("Asker").addComponent<Probe>().onUpdate = [](Probe& self) { self.world().loadSceneNow(1); };
        w.create("Later").addComponent<Probe>().onUpdate = [&](Probe&) { ++laterUpdates; };
    });
    world.registerScene(1, [](World& w) { w.create("Next"); });
    world.loadSceneNow(0);
    world.step(kFrame);
    EXPECT_EQ(laterUpdates, 1);  // the frame ran to its end over the old scene
    EXPECT_EQ(world.sceneIndex(), 1);
    EXPECT_NE(world.find("Next"), nullptr);
    // Putting the load off is reported, once for the one request made.
    EXPECT_EQ(world.log().count("scene 1 asked for at once while callbacks run; it loads at the frame's end"),
              1);
}

// The parameter picks how the load is asked for: true for at once, false for after the frame.
class EngineSceneMissing : public testing::TestWithParam<bool> {};

TEST_P(EngineSceneMissing, AnIndexWithoutContentIsLoggedAndLoadsNothing) {
    World world;
    world.registerScene(0, [](World& w) { w.create("Counter"); });
    world.loadSceneNow(0);
    if (GetParam())
        world.loadSceneNow(7);
    else
        world.loadScene(7);
    // The deferred request is looked at only here, so the log can be checked for both forms after
    // this step.
    world.step(kFrame);
    EXPECT_EQ(world.log().count("scene 7 has no content; nothing loaded"), 1);
    // A refused load leaves the current scene in charge, with its index and its objects.
    EXPECT_EQ(world.sceneIndex(), 0);
    // The request is dropped, so later frames do not try it again and do not log it again.
    EXPECT_FALSE(world.pendingScene());
    EXPECT_NE(world.find("Counter"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineSceneMissing, testing::Bool(),
                         [](const auto& info) { return info.param ? "AtOnce" : "AfterTheFrame"; });

// --- Look-ups ---------------------------------------------------------------------------------

class EngineFind : public testing::Test {
protected:
    // Lays out the ways to be inactive: Hidden through its own flag, Title only through its parent
    // Panel. Of the two Twins the first is switched off, so the order in the tree and the
    // preference for active objects pull in different directions.
    EngineFind() {
        Object& panel = world.create("Panel");
        world.create("Title", &panel)->setTag("Label");
        panel.setActive(false);
        world.create("Hidden").setActive(false);
        Object& firstTwin = world.create("Twin");
        firstTwin.setTag("Pair");
        firstTwin.setActive(false);
        world.create("Twin").setTag("Pair");
        world.create("Plain");
    }
    World world;
};

TEST_F(EngineFind, FindSkipsInactiveObjectsAndFindAnyDoesNot) {
    EXPECT_EQ(world.find("Hidden"), nullptr);
    EXPECT_EQ(world.find("Title"), nullptr);  // its parent is hidden
    ASSERT_NE(world.findAny("Hidden"), nullptr);
    ASSERT_NE(world.findAny("Title"), nullptr);
    // Together with the next check this pins down the cause: Title's own flag is on and only the
    // state of its parent hides it.
    EXPECT_FALSE(world.findAny("Title")->activeInHierarchy());
    EXPECT_TRUE(world.findAny("Title")->activeSelf());

    Object* twin = world.find("Twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->activeSelf());
    EXPECT_EQ(world.findAny("Twin"), twin);  // active ones before inactive ones
    // A name that nothing carries gives null from both look-ups.
    EXPECT_EQ(world.find("Nobody"), nullptr);
    EXPECT_EQ(world.findAny("Nobody"), nullptr);

    // Only Panel is switched. Title must become findable through that alone, although it was
    // looked up without success above.
    world.findAny("Panel")->setActive(true);
    EXPECT_NE(world.find("Title"), nullptr);
}

TEST_F(EngineFind, TagsAreFoundOnActiveObjectsOnly) {
    // An object that was given no tag carries this one, and it can be compared like any other.
    EXPECT_EQ(world.find("Plain")->tag(), "Untagged");
    EXPECT_TRUE(world.find("Plain")->compareTag("Untagged"));
    // Title has the tag but sits under the hidden Panel, so the look-up passes it over.
    EXPECT_EQ(world.findWithTag("Label"), nullptr);
    // Both Twins carry the tag. Only the active one is returned.
    EXPECT_EQ(world.findAllWithTag("Pair").size(), 1u);
    EXPECT_EQ(world.findWithTag("Pair"), world.find("Twin"));
}

struct ParentCase {
    const char* name;
    // True keeps the object where it is in the world and recomputes its local position. False
    // keeps the local numbers and lets the object move.
    bool keepWorld;
    Vec3 local;  ///< the child's local position afterwards
    Vec3 world;  ///< its world position afterwards
};

class EngineSetParent : public testing::TestWithParam<ParentCase> {};

// The parent is both moved and scaled, so a conversion that forgets either part gives a wrong
// number.
TEST_P(EngineSetParent, KeepsTheWorldPositionOrTheLocalOne) {
    World world;
    Object& tray = world.create("Tray");
    tray.setPosition({2, 1, 0});
    tray.setLocalScale({2, 2, 1});
    Object& cup = world.create("Cup");
    cup.setPosition({4, 5, 0});
    cup.setParent(&tray, GetParam().keepWorld);
    EXPECT_EQ(cup.parent(), &tray);
    // Keeping the world position gives (4 - 2) / 2 = 1 and (5 - 1) / 2 = 2 as the local one.
    EXPECT_EQ(cup.localPosition(), GetParam().local);
    // Keeping the local position gives 2 + 2 * 4 = 10 and 1 + 2 * 5 = 11 in the world.
    EXPECT_EQ(cup.position(), GetParam().world);
    EXPECT_EQ(cup.siblingIndex(), 0);
    cup.setParent(&cup);  // a loop is refused
    EXPECT_EQ(cup.parent(), &tray);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineSetParent,
                         testing::Values(ParentCase{"KeepWorld", true, {1, 2, 0}, {4, 5, 0}},
                                         ParentCase{"KeepLocal", false, {4, 5, 0}, {10, 11, 0}}),
                         enginetest::rowName);

// A parent that is destroyed, or whose onDestroy calls are running, takes no children: a child hung
// on it would outlive it, and the world would read the freed parent when it goes.
struct DeadParentCase {
    const char* name;
    /// Tries to put something under `shelf`, perhaps `cup`; whether the engine said it did.
    std::function<bool(World&, Object& shelf, Object& cup)> attach;
    // The exact log line expected, which has to appear once.
    const char* logged;
};

class EngineDeadParent : public testing::TestWithParam<std::tuple<DeadParentCase, bool>> {};

// Each way of attaching is tried at two moments, from the dying parent's own onDestroy and after
// its destruction. Both must fail, log one line, and leave Cup alive where it was.
TEST_P(EngineDeadParent, IsRefusedAndNothingIsMadeOrMoved) {
    const auto& [c, fromItsOnDestroy] = GetParam();
    // Held by pointer so that the test can tear the world down at a point of its own choosing.
    auto world = std::make_unique<World>();
    Object& shelf = world->create("Shelf");
    Object& cup = world->create("Cup");
    cup.setPosition({2, 0, 0});
    const Ref<Object> cupRef(cup);
    // Starts empty, and an empty optional does not equal false. If the callback never runs, the
    // check below fails instead of passing unnoticed.
    std::optional<bool> attached;
    if (fromItsOnDestroy) {
        shelf.addComponent<Probe>().onDestroyed = [&, attach = c.attach](Probe& self) {
            // Here self.object() is the shelf in the middle of its destruction, the one moment at
            // which its own code can still offer it as a parent.
            attached = attach(self.world(), self.object(), cup);
        };
        world->destroyImmediate(shelf);
    } else {
        world->destroyImmediate(shelf);
        attached = c.attach(*world, shelf, cup);
    }
    EXPECT_EQ(attached, false);
    EXPECT_EQ(world->log().count(c.logged), 1);
    // A full frame gives a half-made attachment the chance to take Cup along with the shelf.
    world->step(kFrame);
    ASSERT_TRUE(cupRef);
    EXPECT_EQ(cup.parent(), nullptr);
    EXPECT_EQ(cup.position(), (Vec3{2, 0, 0}));
    // Only Cup is left, so the refused create and copy have made no stray object either.
    EXPECT_EQ(world->liveObjectCount(), 1u);
    world.reset();  // under AddressSanitizer: nothing reads the freed shelf
}

// Three ways of attaching times two moments make six tests.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineDeadParent,
    testing::Combine(
        testing::Values(
            DeadParentCase{"Create",
                           [](World& w, Object& shelf, Object&) { return bool(w.create("Lid", &shelf)); },
                           "create \"Lid\" under \"Shelf\" refused: it is destroyed"},
            DeadParentCase{"SetParent",
                           [](World&, Object& shelf, Object& cup) { return cup.setParent(&shelf); },
                           "move \"Cup\" under \"Shelf\" refused: it is destroyed"},
            DeadParentCase{"Instantiate",
                           [](World& w, Object& shelf, Object& cup) {
                               return w.instantiate(cup, {}, &shelf) != nullptr;
                           },
                           "copy \"Cup\" under \"Shelf\" refused: it is destroyed"}),
        testing::Bool()),
    [](const auto& info) {
        // Joins both parameters into one name, such as "SetParentFromItsOnDestroy" or
        // "SetParentAfterIt", so that the six names stay distinct.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "FromItsOnDestroy" : "AfterIt");
    });

// --- Ref --------------------------------------------------------------------------------------

TEST(EngineRef, ReadsEmptyOnceItsTargetIsDestroyed) {
    World world;
    Object& a = world.create("A");
    Object& b = world.create("B");
    Probe& probe = a.addComponent<Probe>();
    // A second component of the same type on the same object, there to be found once the first has
    // been removed.
    Probe& other = a.addComponent<Probe>();
    // A Ref can be made from a reference or from a pointer, and one made from nothing is empty.
    const Ref<Object> refA(a), refA2(&a), refB(b), none;
    const Ref<Probe> probeRef(probe);
    // A Ref to the base type made from one to the derived type. It has to follow the same
    // component and go empty together with it.
    const Ref<engine::Component> asComponent(probeRef);

    EXPECT_TRUE(refA == refA2);
    EXPECT_FALSE(refA == refB);
    EXPECT_TRUE(refA == &a);
    EXPECT_TRUE(none == nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(asComponent.get(), &probe);

    // Removal takes effect at once, without a frame, and empties both Refs to the component while
    // the one to its object stays valid.
    a.removeComponent(probe);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(asComponent);
    EXPECT_TRUE(refA);
    // The look-up moves on to the remaining Probe.
    EXPECT_EQ(a.getComponent<Probe>(), &other);

    world.destroy(a);
    EXPECT_TRUE(refA);  // until the frame ends
    world.step(kFrame);
    EXPECT_FALSE(refA);
    EXPECT_TRUE(refA == nullptr);
    // Two Refs that read empty are equal, even though one of them once had a target and the other
    // never did.
    EXPECT_TRUE(refA == none);
    // Destroying one object leaves a Ref to another untouched.
    EXPECT_TRUE(refB);
}

}  // namespace
