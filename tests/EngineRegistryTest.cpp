// The world's bookkeeping of components: which ones the frame calls, typed look-ups, and when
// the memory of destroyed components goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/BoxCollider2D.h"
#include "platform/PolygonCollider2D.h"
#include "platform/Rigidbody2D.h"

namespace {

using engine::Object;
using engine::World;
using enginetest::PrintTo;
using enginetest::Probe;

// Each declares a single frame hook: the frame must still call it.
struct OnlyStart : engine::Behaviour<OnlyStart> {
    // A count rather than a flag, because the cases also check that a hook does not run more often
    // than expected.
    int calls = 0;
    void start() override { ++calls; }
};
struct OnlyOnEnable : engine::Behaviour<OnlyOnEnable> {
    int calls = 0;
    void onEnable() override { ++calls; }
};
struct OnlyUpdate : engine::Behaviour<OnlyUpdate> {
    int calls = 0;
    void update() override { ++calls; }
};
struct OnlyFixedUpdate : engine::Behaviour<OnlyFixedUpdate> {
    int calls = 0;
    void fixedUpdate() override { ++calls; }
};

struct HookCase {
    const char* name;
    std::function<int(Object&)> add;  ///< adds the component, returns its calls after a switch off and on
    int calls;                        ///< after three frames of one fixed step each
};

// Wraps one component type in a plain function, so the table can hold types side by side. T needs
// only a public calls field and a default constructor.
template <class T>
std::function<int(Object&)> callsOf() {
    return [](Object& o) {
        T& c = o.addComponent<T>();
        // Each hook has had its chance after these steps: start should have run once, update and
        // fixedUpdate three times.
        for (int i = 0; i < 3; ++i) o.world().step(0.02f);
        // The switch comes after the last step, so no frame follows it. The total still includes
        // adding the component and the three frames: OnEnable must reach exactly 1 over all of
        // that.
        c.setEnabled(false);
        c.setEnabled(true);
        return c.calls;
    };
}

class EngineHookOnly : public testing::TestWithParam<HookCase> {};

TEST_P(EngineHookOnly, AComponentWithOneHookGetsItCalled) {
    World world;
    Object& o = world.create("Holder");
    EXPECT_EQ(GetParam().add(o), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineHookOnly,
                         testing::Values(HookCase{"Start", callsOf<OnlyStart>(), 1},
                                         HookCase{"OnEnable", callsOf<OnlyOnEnable>(), 1},
                                         HookCase{"Update", callsOf<OnlyUpdate>(), 3},
                                         HookCase{"FixedUpdate", callsOf<OnlyFixedUpdate>(), 3}),
                         enginetest::rowName);

TEST(EngineTypedLookup, FindsAClassOrAnyClassDerivedFromIt) {
    World world;
    Object& o = world.create("Shapes");
    // A component that is no collider comes first, so the collider look-ups below have to pass
    // over it.
    o.addComponent<Probe>();
    auto& box = o.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1});
    auto& polygon = o.addComponent<engine::PolygonCollider2D>(std::vector<engine::Vec2>{{0, 0}, {1, 0}, {0, 1}});

    // With two colliders present, the single look-up is expected to give the one added first, and
    // the plural one keeps the order of adding.
    EXPECT_EQ(o.getComponent<engine::Collider2D>(), &box);
    EXPECT_EQ(o.getComponents<engine::Collider2D>(), (std::vector<engine::Collider2D*>{&box, &polygon}));
    EXPECT_EQ(o.getComponent<engine::PolygonCollider2D>(), &polygon);
    // The common base class matches the probe, the box and the polygon, hence 3.
    EXPECT_EQ(o.getComponents<engine::Component>().size(), 3u);
    EXPECT_EQ(o.getComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(o.getComponent<engine::SpriteRenderer>(), nullptr);

    // No step runs between the removal and the look-ups, so a removed component must vanish from
    // them at once, even if its memory stays until later.
    o.removeComponent(box);
    EXPECT_EQ(o.getComponent<engine::Collider2D>(), &polygon);
    EXPECT_EQ(o.getComponent<engine::BoxCollider2D>(), nullptr);
}

// Notes when its memory goes.
struct Released : engine::Behaviour<Released> {
    explicit Released(bool* gone) : gone(gone) {}
    // A copy shares the pointer, so the flag is set as soon as either instance is destroyed.
    Released(const Released&) = default;
    ~Released() override { *gone = true; }
    bool* gone;
};

TEST(EngineRelease, AComponentRemovedInAFrameIsReleasedAtItsEnd) {
    World world;
    bool gone = false;
    Object& o = world.create("Holder");
    Released& released = o.addComponent<Released>(&gone);
    Probe& remover = o.addComponent<Probe>();
    // The first step leaves at the guard, the second removes the component in the middle of the
    // frame. The flag must still be false right after that call and true only once the step has
    // returned.
    remover.onUpdate = [&](Probe& self) {
        if (self.updates != 2) return;
        self.object().removeComponent(released);
        EXPECT_FALSE(gone);  // nothing the frame may still hold dangles
    };
    world.step(0.02f);
    EXPECT_FALSE(gone);
    world.step(0.02f);
    EXPECT_TRUE(gone);
    EXPECT_EQ(o.getComponent<Released>(), nullptr);
}

}  // namespace
