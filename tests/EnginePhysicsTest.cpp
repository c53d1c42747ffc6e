// 2D physics: trigger contacts reported once per touch, also after a long rest, colliders without
// an area, the order of reports after bodies were destroyed, falling bodies, and the point hit test.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/BoxCollider2D.h"
#include "platform/PolygonCollider2D.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"

namespace {

using engine::BoxCollider2D;
using engine::Object;
using engine::Ref;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::World;
using enginetest::PrintTo;
using enginetest::Probe;

// Fifty frames make one second, so 100 frames are two seconds of rest and 25 frames are the half
// second of the falling tests.
constexpr float kStep = 0.02f;  // one fixed step a frame

// Counts the trigger contacts an object is told about, and with whom.
struct Contacts : engine::Behaviour<Contacts> {
    // Names in the order the reports came, repeats kept, so the size is the number of touches and
    // a second collider on the same neighbour adds the same name again.
    std::vector<std::string> with;
    void onTriggerEnter(Object& other) override { with.push_back(other.name()); }
};

// GoogleTest makes a new fixture for every test and every row, so objects, contact counts and the
// world's gravity or time scale never carry over.
class EnginePhysics : public testing::Test {
protected:
    // Bodies differ in x alone, so two default boxes overlap when their centres are less than 1
    // apart (half a width of 0.5 each). No Rigidbody2D is added, so a test that wants falling or a
    // kinematic body must add one. The returned reference is good only while the object lives.
    Object& body(const std::string& name, float x, bool trigger, Vec2 size = {1, 1}) {
        Object& o = world.create(name);
        o.setPosition({x, 0, 0});
        o.addComponent<BoxCollider2D>(size, Vec2{}, trigger);
        o.addComponent<Contacts>();
        return o;
    }
    // The object must carry a Contacts component, since the result of the lookup is used
    // unchecked; objects made straight from the world need one added first.
    static std::size_t contacts(const Object& o) { return o.getComponent<Contacts>()->with.size(); }
    void frames(int n) { enginetest::steps(world, n, kStep); }
    World world;
};

struct PairCase {
    const char* name;
    bool aTrigger, bTrigger;
    std::size_t reports;  ///< per object, per touch
};

class EnginePhysicsPair : public EnginePhysics, public testing::WithParamInterface<PairCase> {};

TEST_P(EnginePhysicsPair, TriggerBeginIsReportedOncePerTouchToBothObjects) {
    const PairCase& c = GetParam();
    Object& a = body("A", 0, c.aTrigger);
    Object& b = body("B", 5, c.bTrigger);
    frames(5);
    EXPECT_EQ(contacts(a), 0u);

    // B now spans 0 to 1 and A spans -0.5 to 0.5, so one step must report the touch.
    b.setPosition({0.5f, 0, 0});
    frames(1);
    EXPECT_EQ(contacts(a), c.reports);
    EXPECT_EQ(contacts(b), c.reports);
    frames(30);  // still overlapping, nudged about and resized
    // At x 0.6 with scale 1.2 B's left edge lies at 0.6 - 0.6 = 0, still left of A's edge at 0.5.
    // The touch never ends, so moving and resizing must add no report.
    b.setPosition({0.6f, 0.1f, 0});
    b.setLocalScale({1.2f, 1.2f, 1});
    frames(30);
    EXPECT_EQ(contacts(a), c.reports);
    EXPECT_EQ(contacts(b), c.reports);

    // The touch has to end in a step of its own before B comes back; moved straight from 0.6 to
    // -0.5, B would overlap A in both places with no step seeing them apart.
    b.setPosition({5, 0, 0});
    frames(3);
    b.setPosition({-0.5f, 0, 0});
    frames(3);
    EXPECT_EQ(contacts(a), 2 * c.reports);
    EXPECT_EQ(contacts(b), 2 * c.reports);
    // Two solids report nothing, and front() on an empty vector is undefined, so that row must
    // skip the names.
    if (c.reports > 0) {
        EXPECT_EQ(a.getComponent<Contacts>()->with.front(), "B");
        EXPECT_EQ(b.getComponent<Contacts>()->with.front(), "A");
    }
}

// One trigger in the pair is enough to inform both objects, two triggers still give one report per
// object rather than two, and two solids give none.
INSTANTIATE_TEST_SUITE_P(Engine, EnginePhysicsPair,
                         testing::Values(PairCase{"TriggerAndSolid", true, false, 1},
                                         PairCase{"SolidAndTrigger", false, true, 1},
                                         PairCase{"TwoTriggers", true, true, 1},
                                         PairCase{"TwoSolids", false, false, 0}),
                         enginetest::rowName);

TEST_F(EnginePhysics, ObjectsThatStartOverlappingAreReportedInTheFirstStep) {
    Object& a = body("A", 0, true);
    // The overlap is there before the world has ever stepped, so the report has to come without
    // either body moving.
    Object& b = body("B", 0.5f, false);
    frames(1);
    EXPECT_EQ(contacts(a), 1u);
    EXPECT_EQ(contacts(b), 1u);
}

TEST_F(EnginePhysics, AnimatedScaleWhileOverlappingIsNotANewTouch) {
    Object& area = body("Area", 0, true, {3, 3});
    Object& dish = body("Dish", 0, false);
    for (int i = 0; i < 40; ++i) {
        // A sawtooth from 1.0 up to 1.18 that drops back every ten frames, so the dish both grows
        // and shrinks. Half its width stays at or below 0.59, well inside the area's 1.5, and the
        // overlap never breaks.
        const float s = 1.0f + 0.02f * static_cast<float>(i % 10);
        dish.setLocalScale({s, s, 1});
        frames(1);
    }
    EXPECT_EQ(contacts(area), 1u);
    EXPECT_EQ(contacts(dish), 1u);
}

TEST_F(EnginePhysics, ASecondColliderAddedWhileOverlappingIsNotANewTouchOfTheFirst) {
    Object& area = body("Area", 0, true, {3, 3});
    Object& dish = body("Dish", 0, false);
    frames(2);
    // The small box sits at the dish's centre, inside the area from the start. If adding it
    // renewed the contacts of the first box, the counts would reach 3.
    dish.addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    frames(2);
    // The new collider touches the area on its own: one more report, not a repeat of the first.
    EXPECT_EQ(contacts(area), 2u);
    EXPECT_EQ(contacts(dish), 2u);
}

struct WakeCase {
    const char* name;
    std::function<void(World&, Object&)> change;  ///< brings the resting dish onto the area
};

class EnginePhysicsWake : public EnginePhysics, public testing::WithParamInterface<WakeCase> {};

// The area ends at x 1 and the dish starts at 1.5, so they rest half a unit apart until the row's
// change closes the gap.
TEST_P(EnginePhysicsWake, ABodyAtRestTouchesWhatTheGameBringsItTo) {
    Object& area = body("Area", 0, true, {2, 2});
    Object& dish = body("Dish", 2, false);
    Object& walker = body("Walker", 50, false);  // keeps the world stepping while the others rest
    // Moves the walker before every frame, 0.1 at a time away from the others, so it gets no
    // further than about x 70 and cannot touch them.
    const auto walk = [&](int n) {
        for (int i = 0; i < n; ++i) {
            walker.setPosition(walker.position() + engine::Vec3{0.1f, 0, 0});
            frames(1);
        }
    };
    // Two seconds without a change to the area or the dish, so that the change that follows meets
    // bodies that have long been still.
    walk(100);
    GetParam().change(world, dish);
    walk(2);
    EXPECT_EQ(contacts(area), 1u);
    EXPECT_EQ(contacts(dish), 1u);
    // A second long rest, now while overlapping, must not bring the same touch up again.
    walk(100);
    EXPECT_EQ(contacts(area), 1u);
}

// Every row takes the dish's left edge from 1.5 past the area's edge at 1. Moved gives 1.2 - 0.5 =
// 0.7, Scaled and Resized give 2 - 1.5 = 0.5, Offset gives 2 - 1 - 0.5 = 0.5, and the added
// collider is centred at 2 - 1.5 = 0.5 and so starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Engine, EnginePhysicsWake,
    testing::Values(
        WakeCase{"Moved", [](World&, Object& o) { o.setPosition({1.2f, 0, 0}); }},
        WakeCase{"ParentMoved",
                 [](World& w, Object& o) {
                     Object& tray = w.create("Tray");
                     o.setParent(&tray);
                     // A step between the two changes separates the new parent from its move, so
                     // the touch has to come from the parent's move alone. The dish's own position
                     // is never set; moving the tray by -0.8 carries it from 2 to 1.2.
                     w.step(kStep);
                     tray.setPosition({-0.8f, 0, 0});
                 }},
        WakeCase{"Scaled", [](World&, Object& o) { o.setLocalScale({3, 1, 1}); }},
        WakeCase{"Resized", [](World&, Object& o) { o.getComponent<BoxCollider2D>()->setSize({3, 1}); }},
        WakeCase{"Offset", [](World&, Object& o) { o.getComponent<BoxCollider2D>()->setOffset({-1, 0}); }},
        WakeCase{"ColliderAdded",
                 [](World&, Object& o) { o.addComponent<BoxCollider2D>(Vec2{1, 1}, Vec2{-1.5f, 0}); }},
        WakeCase{"StartsFalling",
                 [](World& w, Object& o) {
                     // Above the area with a gap: the dish's lower edge is at 2.5 and the area's
                     // top at 1, so the move itself makes no contact.
                     o.setPosition({1.2f, 3, 0});
                     w.step(kStep);
                     o.addComponent<Rigidbody2D>(Rigidbody2D::Type::Dynamic, 10.0f);
                     // Stops once the dish's lower edge is at 0.9 or less, just inside the area.
                     // The limit of 40 steps ends the loop if the dish does not fall, and the
                     // contact checks then fail instead of the test hanging.
                     for (int i = 0; i < 40 && o.position().y > 1.4f; ++i) w.step(kStep);
                 }}),
    enginetest::rowName);

struct NoAreaCase {
    const char* name;
    std::function<void(Object&)> build;   ///< gives the object, made over the area, its collider
    std::function<void(Object&)> regrow;  ///< gives it an area again
};

class EnginePhysicsNoArea : public EnginePhysics, public testing::WithParamInterface<NoAreaCase> {};

TEST_P(EnginePhysicsNoArea, AColliderWithoutAnAreaTouchesNothingUntilItHasOne) {
    Object& area = body("Area", 0, true, {2, 2});
    // Made without the body helper, which would give it a full box; the row decides on the
    // collider, and Contacts is there before it.
    Object& flat = world.create("Flat");
    flat.addComponent<Contacts>();
    GetParam().build(flat);
    frames(3);
    EXPECT_EQ(contacts(area), 0u);
    EXPECT_EQ(contacts(flat), 0u);
    // Nothing moves here: the object already lies over the area, so the touch must begin because
    // its shape has gained an area.
    GetParam().regrow(flat);
    frames(2);
    EXPECT_EQ(contacts(area), 1u);
    EXPECT_EQ(contacts(flat), 1u);
}

// The size is captured by value, because the returned function runs long after this call has
// ended.
const auto sized = [](Vec2 size) {
    return [size](Object& o) { o.getComponent<BoxCollider2D>()->setSize(size); };
};
const auto scaledTo = [](float s) { return [s](Object& o) { o.setLocalScale({s, s, 1}); }; };

// The thin box does have an area on paper, but its height of 0.001 is below Box2D's linear slop of
// 0.005, so it has to be treated like the shapes with none.
INSTANTIATE_TEST_SUITE_P(
    Engine, EnginePhysicsNoArea,
    testing::Values(NoAreaCase{"BoxOfSizeZero", [](Object& o) { o.addComponent<BoxCollider2D>(Vec2{0, 0}); },
                               sized({1, 1})},
                    NoAreaCase{"BoxThinnerThanTheSlop",
                               [](Object& o) { o.addComponent<BoxCollider2D>(Vec2{1, 0.001f}); },
                               sized({1, 1})},
                    NoAreaCase{"PolygonOnALine",
                               [](Object& o) {
                                   // Three points on the x axis: enough in number for a polygon,
                                   // yet they enclose nothing.
                                   o.addComponent<engine::PolygonCollider2D>(
                                       std::vector<Vec2>{{0, 0}, {0.5f, 0}, {1, 0}});
                               },
                               [](Object& o) {
                                   auto* polygon = o.getComponent<engine::PolygonCollider2D>();
                                   // A right triangle of area 0.5 with a corner at the object's
                                   // centre, so it overlaps the area at once.
                                   polygon->setPoints({{0, 0}, {1, 0}, {0, 1}});
                               }},
                    NoAreaCase{"ScaledToZeroWhenBuilt",
                               [](Object& o) {
                                   // Scaled before the collider is added, so the collider never
                                   // has a usable shape until the scale returns to 1.
                                   o.setLocalScale({0, 0, 1});
                                   o.addComponent<BoxCollider2D>();
                               },
                               scaledTo(1)},
                    NoAreaCase{"ScaledToZeroLater",
                               [](Object& o) {
                                   // The box starts with a full shape, so it is built away from
                                   // the area. One step lets that shape exist, the next takes up
                                   // the zero scale, and only then is the object moved over the
                                   // area; moved earlier, it would touch with its full size.
                                   o.setPosition({5, 0, 0});
                                   o.addComponent<BoxCollider2D>();
                                   o.world().step(kStep);
                                   o.setLocalScale({0, 0, 1});
                                   o.world().step(kStep);
                                   o.setPosition({0, 0, 0});
                               },
                               scaledTo(1)},
                    NoAreaCase{"ParentSquashedLater",
                               [](Object& o) {
                                   Object& parent = o.world().create("Parent");
                                   parent.setPosition({5, 0, 0});
                                   // With false the object takes its place from the parent, at x
                                   // 5, and so arrives over the area when the parent is moved to
                                   // the origin.
                                   o.setParent(&parent, false);
                                   o.addComponent<BoxCollider2D>();
                                   o.world().step(kStep);
                                   // Only the parent changes, and not quite to zero: the box
                                   // becomes 0.0001 high, which is again below the slop.
                                   parent.setLocalScale({1, 0.0001f, 1});
                                   o.world().step(kStep);
                                   parent.setPosition({0, 0, 0});
                               },
                               [](Object& o) { o.parent()->setLocalScale({1, 1, 1}); }}),
    enginetest::rowName);

/// Pairs that begin to touch in one step, after as many bodies as they need were destroyed: the
/// order of the reports (who is told first) follows Box2D's reuse of what the destroyed bodies
/// left, and so the order in which they were destroyed.
std::vector<std::string> reportsAfterDestroying(int padding) {
    // Each call has its own world, so two runs differ in nothing but the padding.
    World world;
    for (int i = 0; i < padding; ++i) world.create("Padding");  // other objects, other addresses
    std::vector<std::string> reports;
    std::vector<Object*> gone;
    // Sixteen bodies, as many as the eight pairs made below, so there is one left behind for each
    // new body.
    for (int i = 0; i < 16; ++i) {
        Object& o = world.create("Gone");
        o.setPosition({10.0f * static_cast<float>(i), 20, 0});
        o.addComponent<BoxCollider2D>();
        gone.push_back(&o);
    }
    // The bodies must exist before they can be given up, so the world steps once before the
    // objects are switched off and once after, ahead of the new ones.
    world.step(kStep);
    for (Object* o : gone) o->setActive(false);
    world.step(kStep);
    for (int i = 0; i < 8; ++i) {
        for (const char* side : {"L", "R"}) {
            Object& o = world.create(side + std::to_string(i));
            // The right box lies 0.5 from its left partner and overlaps it by half, while
            // neighbouring pairs are 10 apart, so contacts form within a pair only.
            o.setPosition({10.0f * static_cast<float>(i) + (side[0] == 'L' ? 0.0f : 0.5f), 0, 0});
            o.addComponent<BoxCollider2D>(Vec2{1, 1}, Vec2{}, true);
            o.addComponent<Probe>().onTrigger = [&reports](Probe& self, Object& other) {
                // The object being told comes first, so the first pair gives "L0>R0" and "R0>L0"
                // and the list shows who heard first.
                reports.push_back(self.object().name() + ">" + other.name());
            };
        }
    }
    // All eight pairs begin to touch in this one step, so the order of the list comes from the
    // physics and not from the order of moves.
    world.step(kStep);
    return reports;
}

TEST(EnginePhysicsOrder, ReportsAfterBodiesWereDestroyedDoNotDependOnWhereObjectsLie) {
    const std::vector<std::string> first = reportsAfterDestroying(0);
    // Eight pairs with two reports each. Without this check, runs that reported nothing would all
    // compare equal and pass.
    EXPECT_EQ(first.size(), 16u);
    // The padding shifts where later objects are allocated, so any ordering by address would be
    // likely to show up as a different list.
    for (int padding : {1, 2, 3, 5, 8, 13, 21})
        EXPECT_EQ(reportsAfterDestroying(padding), first) << "with " << padding << " objects made first";
}

struct RebuildCase {
    const char* name;
    std::function<void(Object&)> change;
    std::uint64_t rebuilds;  ///< over the next 30 steps
};

class EnginePhysicsRebuild : public EnginePhysics, public testing::WithParamInterface<RebuildCase> {};

TEST_P(EnginePhysicsRebuild, FixturesAreBuiltAgainOnlyWhenACollidersShapeChanged) {
    // Size 1 by 1, no offset and a trigger: the rows that set a value again rely on these exact
    // values.
    Object& o = body("Shape", 0, true);
    o.addComponent<engine::PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}});  // no area: nothing to build
    // Lets the first build happen before the count is taken, as the counter is a running total and
    // only the difference matters.
    frames(3);
    const std::uint64_t before = world.physics().fixtureRebuilds();
    GetParam().change(o);
    // Thirty steps rather than one, to show that a change costs one rebuild and not one per step.
    // The polygon without an area must not be tried again and counted either.
    frames(30);
    EXPECT_EQ(world.physics().fixtureRebuilds() - before, GetParam().rebuilds);
}

// A new scale must be taken up without the counter moving, whereas a new size, offset, trigger
// flag, enabled state or collider counts once.
INSTANTIATE_TEST_SUITE_P(
    Engine, EnginePhysicsRebuild,
    testing::Values(RebuildCase{"NothingChanges", [](Object&) {}, 0},
                    RebuildCase{"SameSizeSetAgain",
                                [](Object& o) { o.getComponent<BoxCollider2D>()->setSize({1, 1}); }, 0},
                    RebuildCase{"SameOffsetSetAgain",
                                [](Object& o) { o.getComponent<BoxCollider2D>()->setOffset({}); }, 0},
                    RebuildCase{"ScaleChanged", [](Object& o) { o.setLocalScale({2, 2, 1}); }, 0},
                    RebuildCase{"SizeChanged", [](Object& o) { o.getComponent<BoxCollider2D>()->setSize({2, 1}); }, 1},
                    RebuildCase{"OffsetChanged",
                                [](Object& o) { o.getComponent<BoxCollider2D>()->setOffset({1, 0}); }, 1},
                    RebuildCase{"SameTriggerSetAgain",
                                [](Object& o) { o.getComponent<BoxCollider2D>()->setTrigger(true); }, 0},
                    RebuildCase{"TriggerSwitchedOff",
                                [](Object& o) { o.getComponent<BoxCollider2D>()->setTrigger(false); }, 1},
                    RebuildCase{"ColliderSwitchedOff",
                                [](Object& o) { o.getComponent<BoxCollider2D>()->setEnabled(false); }, 1},
                    RebuildCase{"ColliderAdded",
                                [](Object& o) { o.addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f}); }, 1}),
    enginetest::rowName);

TEST_F(EnginePhysics, AShapeGrownByScaleTouchesWhatItReachesInTheNextStep) {
    Object& grower = body("Grower", 0, true);
    Object& neighbour = body("Neighbour", 2, false);
    frames(3);
    grower.setLocalScale({3, 3, 1});  // half a width of 1.5 now reaches the neighbour's edge at 1.5
    // Two scales are set before one step and the last one holds: half of 3.2 is 1.6, past the
    // neighbour's edge at 1.5.
    grower.setLocalScale({3.2f, 3.2f, 1});
    frames(1);
    EXPECT_EQ(contacts(grower), 1u);
    EXPECT_EQ(contacts(neighbour), 1u);
    // Back to half a width of 0.5 for a step, which ends the touch, so growing again counts as a
    // second one.
    grower.setLocalScale({1, 1, 1});
    frames(1);
    grower.setLocalScale({3.2f, 3.2f, 1});
    frames(1);
    EXPECT_EQ(contacts(grower), 2u);
}

struct RemovalCase {
    const char* name;
    std::function<void(World&, Object&)> remove;
};

class EnginePhysicsRemoval : public EnginePhysics, public testing::WithParamInterface<RemovalCase> {};

TEST_P(EnginePhysicsRemoval, AGoneColliderMakesNoContactsAndIsNotHit) {
    Object& area = body("Area", 0, true);
    Object& dish = body("Dish", 5, false);
    frames(2);
    GetParam().remove(world, dish);
    // Onto the area's side, away, then right over it: a collider that was still there would have
    // reported two touches. The last stop leaves the dish at the origin for the point test below.
    for (float x : {0.5f, 5.0f, 0.0f}) {
        dish.setPosition({x, 0, 0});
        frames(2);
    }
    EXPECT_EQ(contacts(area), 0u);
    EXPECT_EQ(world.physics().overlapPoint({0.4f, 0}), &area);  // the dish, made later, would win
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EnginePhysicsRemoval,
    testing::Values(RemovalCase{"Removed", [](World&, Object& o) { o.removeComponent<BoxCollider2D>(); }},
                    RemovalCase{
                        "Disabled",
                        [](World&, Object& o) { o.getComponent<BoxCollider2D>()->setEnabled(false); }},
                    RemovalCase{"ObjectHidden", [](World&, Object& o) { o.setActive(false); }}),
    enginetest::rowName);

class EnginePhysicsDestroyBoth : public EnginePhysics, public testing::WithParamInterface<bool> {};

TEST_P(EnginePhysicsDestroyBoth, ATriggerCallbackMayDestroyBothObjects) {
    const bool atOnce = GetParam();
    Object& a = body("A", 0, true);
    Object& b = body("B", 5, false);
    Object& c = body("C", 5, false);  // touches A in the same step as B
    // The plain references a and b must not be used once their objects are destroyed; a Ref tests
    // false then, which is how the checks below can ask.
    const Ref<Object> refA(a), refB(b), refC(c);
    int calls = 0;
    for (Object* o : {&a, &b}) {
        o->addComponent<Probe>().onTrigger = [&, atOnce](Probe&, Object& other) {
            // C touches A in the same step, so A may be told about it too; leaving that out keeps
            // the count to the pair A and B.
            if (&other == refC.get()) return;
            ++calls;
            for (const Ref<Object>& ref : {refA, refB}) {
                // An object may already be gone, and a Ref that tests false must not be
                // dereferenced.
                if (!ref) continue;
                if (atOnce)
                    world.destroyImmediate(*ref);
                else
                    world.destroy(*ref);
            }
        };
    }
    frames(1);
    b.setPosition({0.5f, 0, 0});
    c.setPosition({-0.5f, 0, 0});
    frames(1);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    // At once, whoever is told first takes the other with it; at the end of the frame both are told.
    EXPECT_EQ(calls, atOnce ? 1 : 2);
    // Steps on without A and B, to show that the world keeps running and that C, which was
    // touching A, outlives it.
    frames(10);
    EXPECT_TRUE(refC);
}

INSTANTIATE_TEST_SUITE_P(Engine, EnginePhysicsDestroyBoth, testing::Bool(),
                         [](const auto& info) { return info.param ? "AtOnce" : "AtEndOfFrame"; });

struct FallCase {
    const char* name;
    Rigidbody2D::Type type;
    float gravityScale;
    bool collider;
    float factor;  ///< distance fallen, as a multiple of a plain body's
};

class EnginePhysicsFall : public EnginePhysics, public testing::WithParamInterface<FallCase> {};

TEST_P(EnginePhysicsFall, BodiesFallByGravityTimesTheirScale) {
    const FallCase& c = GetParam();
    // The yardstick: a default body falling in the same world for the same steps, so the
    // comparison does not depend on how the physics integrates.
    Object& plain = world.create("Plain");
    plain.setPosition({-5, 0, 0});
    plain.addComponent<BoxCollider2D>();
    plain.addComponent<Rigidbody2D>();
    Object& tested = world.create("Tested");
    // Ten units from the plain body, so the two cannot meet, and with a z other than zero to show
    // that the 2D simulation leaves depth alone.
    tested.setPosition({5, 0, 0.5f});
    if (c.collider) tested.addComponent<BoxCollider2D>();
    tested.addComponent<Rigidbody2D>(c.type, c.gravityScale);

    frames(25);

    const float plainFall = -plain.position().y;
    // Both start at y 0, so minus y is the distance: 0.5 * 9.81 * 0.5 * 0.5 is about 1.2. The
    // bound also rules out a yardstick that did not move, with which every factor would pass.
    EXPECT_GT(plainFall, 1.0f);  // half a second at 9.81
    EXPECT_NEAR(-tested.position().y, c.factor * plainFall, 0.01f * plainFall);
    EXPECT_FLOAT_EQ(tested.position().x, 5.0f);
    EXPECT_FLOAT_EQ(tested.position().z, 0.5f);
}

// Kinematic bodies ignore gravity in Box2D, so that row expects no fall even with a scale of 10.
// The row without a collider checks that falling needs no shape.
INSTANTIATE_TEST_SUITE_P(
    Engine, EnginePhysicsFall,
    testing::Values(FallCase{"GravityScaleTen", Rigidbody2D::Type::Dynamic, 10.0f, true, 10.0f},
                    FallCase{"GravityScaleTenWithoutCollider", Rigidbody2D::Type::Dynamic, 10.0f, false,
                             10.0f},
                    FallCase{"GravityScaleHalf", Rigidbody2D::Type::Dynamic, 0.5f, true, 0.5f},
                    FallCase{"NoGravity", Rigidbody2D::Type::Dynamic, 0.0f, true, 0.0f},
                    FallCase{"Kinematic", Rigidbody2D::Type::Kinematic, 10.0f, true, 0.0f}),
    enginetest::rowName);

TEST_F(EnginePhysics, NothingFallsWhileTimeIsFrozenAndSceneGravityApplies) {
    Object& o = world.create("Fruit");
    o.addComponent<Rigidbody2D>(Rigidbody2D::Type::Dynamic, 1.0f);
    o.addComponent<BoxCollider2D>();
    world.setTimeScale(0.0f);
    frames(50);
    // Compared exactly: while the time scale is 0 not even a rounding error may build up over the
    // 50 frames.
    EXPECT_EQ(o.position().y, 0.0f);
    world.setTimeScale(1.0f);
    // Gravity is turned upwards, so a rise proves that the new value is used; the default would
    // pull the object below zero.
    world.physics().setGravity({0, 9.81f});
    frames(10);
    EXPECT_GT(o.position().y, 0.0f);
}

struct HitCase {
    const char* name;
    int firstOrder, secondOrder;
    const char* expected;
};

class EnginePhysicsHit : public EnginePhysics, public testing::WithParamInterface<HitCase> {};

TEST_P(EnginePhysicsHit, OverlapPointPicksTheColliderDrawnOnTop) {
    const HitCase& c = GetParam();
    // Both objects lie at the origin with the same box, so the sorting order, and on a tie the
    // order of creation, is all that tells them apart.
    for (auto [name, order] : {std::pair{"First", c.firstOrder}, std::pair{"Second", c.secondOrder}}) {
        Object& o = world.create(name);
        o.addComponent<engine::SpriteRenderer>("Art/Tile", order);
        o.addComponent<BoxCollider2D>(Vec2{2, 2});
    }
    // No frame has run yet, so the hit test must see colliders that were added since the last
    // step.
    Object* hit = world.physics().overlapPoint({0.5f, 0.5f});
    // Ends the test here on a miss, because the next line dereferences the result.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.expected);
    EXPECT_EQ(world.physics().overlapPoint({1.5f, 0}), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engine, EnginePhysicsHit,
                         testing::Values(HitCase{"SecondOnTop", 1, 2, "Second"},
                                         HitCase{"FirstOnTop", 3, -1, "First"},
                                         HitCase{"TieGoesToTheLaterInTheTree", 0, 0, "Second"}),
                         enginetest::rowName);

TEST_F(EnginePhysics, PolygonColliderShapedAfterItsSpriteLeavesTheCornersOut) {
    Object& tile = world.create("Tile");
    tile.setPosition({1, 1, 0});
    // The sprite gets its size first, and the polygon is then added without points, so its outline
    // comes from the sprite: a tile from 0 to 2 on both axes.
    tile.addComponent<engine::SpriteRenderer>("Art/Tile").setSize({2, 2});
    tile.addComponent<engine::PolygonCollider2D>();
    EXPECT_EQ(world.physics().overlapPoint({1, 1}), &tile);
    EXPECT_EQ(world.physics().overlapPoint({1.95f, 1}), &tile);
    EXPECT_EQ(world.physics().overlapPoint({1.98f, 1.98f}), nullptr);  // a cut corner
    EXPECT_EQ(world.physics().overlapPoint({2.1f, 1}), nullptr);
}

// A small thing a finger drags picks a press near it; what it touches stays its own shape's.
TEST_F(EnginePhysics, ATouchBoxPicksPressesNearASmallShapeAndChangesNothingItTouches) {
    // The shape reaches 0.4 from the centre and the touch box 0.625.
    Object& candy = body("Candy", 0, true, {0.8f, 0.8f});
    candy.getComponent<BoxCollider2D>()->setTouchSize({1.25f, 1.25f});
    // Its touch box starts at 1.46 - 0.625 = 0.835 while the candy's ends at 0.625, so a press at
    // 0.7 falls between them and one at 0.9 picks this object.
    Object& next = body("Next", 1.46f, true, {0.8f, 0.8f});
    next.getComponent<BoxCollider2D>()->setTouchSize({1.25f, 1.25f});
    // Has no touch box, so presses count on its shape alone, from -3.4 to -2.6: -3.3 hits and -3.5
    // misses.
    Object& plain = body("Plain", -3, true, {0.8f, 0.8f});
    struct Row {
        Vec2 at;
        const Object* picked;
    } rows[] = {
        {{0, 0}, &candy},        {{0.55f, 0.55f}, &candy}, {{-0.6f, 0}, &candy}, {{0.7f, 0}, nullptr},
        {{0.9f, 0}, &next},      {{0, 0.7f}, nullptr},     {{-3.3f, 0}, &plain}, {{-3.5f, 0}, nullptr},
    };
    for (const Row& r : rows)
        EXPECT_EQ(world.physics().touchedAt(r.at), r.picked) << r.at.x << "," << r.at.y;
    // A shape hit outright wins over a touch box that also holds the point.
    Object& over = body("Over", 0.6f, true, {0.3f, 0.3f});
    // The point is inside the candy's touch box (0.625) but outside its shape (0.4), while the
    // small box spans 0.45 to 0.75 and is hit directly.
    EXPECT_EQ(world.physics().touchedAt({0.6f, 0}), &over);
    // The point hit test and the contacts know only the shapes.
    EXPECT_EQ(world.physics().overlapPoint({0.5f, 0.5f}), nullptr);
    Object& mover = body("Mover", 0, false, {0.2f, 0.2f});
    mover.setPosition({0.52f, 0.52f, 0});  // in the candy's touch box, clear of its shape
    mover.addComponent<Rigidbody2D>(Rigidbody2D::Type::Kinematic, 0.0f);
    frames(3);
    EXPECT_EQ(contacts(candy), 0u) << "a touch box is no shape: nothing touches it";
    // Now the mover spans 0.2 to 0.4 on both axes, inside the candy's shape, which shows that the
    // zero above came from the distance and not from a pair that cannot touch.
    mover.setPosition({0.3f, 0.3f, 0});
    frames(3);
    EXPECT_EQ(contacts(candy), 1u);
}

}  // namespace
