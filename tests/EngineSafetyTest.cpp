// Creating and destroying objects from inside every kind of callback, while the engine iterates.
// These tests prove themselves under AddressSanitizer: a dangling object, component or coroutine
// frame fails the run even where the assertions would not notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/BoxCollider2D.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tween.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::Sequence;
using engine::World;
using enginetest::PrintTo;
using enginetest::Probe;

// Eight such frames make exactly one second of game time, so the 0.25 second tween and delayed
// call below fall due within the eight frames each case runs.
constexpr float kFrame = 0.125f;

/// Whether the havoc also asks for the next scene, and how.
enum class SceneLoad { kNone, kAfterTheFrame, kAtOnce };

// Gives the suffix of a test's name: the Update case with kAtOnce becomes
// UpdateAndLoadSceneAtOnce. The names within the suite must differ, so a new enumerator needs a
// text of its own here.
const char* loadName(SceneLoad load) {
    switch (load) {
        case SceneLoad::kAfterTheFrame: return "AndLoadScene";
        case SceneLoad::kAtOnce: return "AndLoadSceneAtOnce";
        case SceneLoad::kNone: break;
    }
    return "";
}

// Takes the function by value so that the coroutine frame holds its own copy. With a reference
// parameter, the caller's temporary would be gone by the time the sequence resumes and calls it.
Sequence callNextFrame(std::function<void()> call) {
    co_await engine::nextFrame();
    call();
}

// Objects around "Self" that the engine iterates in every pass (update, physics, UI), some made
// before it and some after; the havoc destroys them all at once from inside one callback.
class Havoc {
public:
    // Builds the whole cast before any frame runs, but destroys nothing: the havoc waits for
    // operator(). The callbacks set here keep `this`, so a Havoc must stay where it was built as
    // long as its victims live.
    Havoc(World& world, SceneLoad load) : world_(world), load_(load) {
        enginetest::addMainCamera(world);
        for (int i = 0; i < 3; ++i) addVictim(i);
        Object& self = world.create("Self");
        self_ = self;
        self.addComponent<engine::SpriteRenderer>("Art/Self", 10);
        self.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{}, true);
        self.addComponent<engine::Image>("UI/Self", engine::Vec2{0.2f, 0.2f});
        probe_ = self.addComponent<Probe>();
        for (int i = 3; i < 6; ++i) addVictim(i);
        // The template has a child with a component of its own, so instantiating it from inside a
        // callback copies a small hierarchy and not just a single object.
        Object& crate = world.createTemplate("Crate");
        crate.addComponent<Probe>();
        crate.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{}, true);
        world.create("Slat", &crate)->addComponent<Probe>();
        template_ = crate;
    }

    Object& self() const { return *self_; }
    Probe& probe() const { return *probe_; }
    bool done() const { return done_; }

    /// Destroys every victim at once, makes new objects, hangs a child on Self and destroys Self;
    /// perhaps asks for the next scene too.
    void operator()() {
        // The flag is set before any work because the callback may come again: Self's trigger can
        // meet several victims, and destroying Self can itself raise onDestroyed. Later calls
        // return here, so the victims are destroyed and the new objects made only once.
        if (done_) return;
        done_ = true;
        // The load is asked for before anything is destroyed or created. The objects made further
        // down are therefore younger than the request, and expectAftermath still wants them gone
        // whenever a scene was loaded.
        if (load_ == SceneLoad::kAfterTheFrame) world_.loadScene(1);
        if (load_ == SceneLoad::kAtOnce) world_.loadSceneNow(1);
        // A Ref turns false once its object is gone. The check skips victims that a scene load has
        // already taken, as may happen when the havoc runs from onDestroyed during an unload.
        for (const auto& v : victims_)
            if (v) world_.destroyImmediate(*v);
        Object& spawned = world_.create("Spawned");
        spawned.addComponent<Probe>();
        spawned.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{}, true);
        made_.push_back(spawned);
        made_.push_back(world_.instantiate(*template_, {0, 0, 0}));
        if (self_) {
            // Refused where Self is being destroyed already.
            if (Object* orphan = world_.create("Orphan", self_.get())) {
                orphan_ = orphan;
                orphan->addComponent<Probe>();
            }
            // Self goes by the end-of-frame destroy, while the victims went at once. The orphan is
            // hung on it first, so that a child added at the last moment can be checked to die
            // with its parent. When create refuses, orphan_ stays unset and the same check holds.
            world_.destroy(*self_);
        }
    }

    // The size check proves that the havoc got past its creations, since a run cut short would
    // leave made_ with fewer than two entries. The search by name is independent of the Refs: it
    // would find a victim still registered in the world although its Ref had been cleared.
    void expectAftermath(bool madeSurvive) const {
        EXPECT_TRUE(done_);
        for (const auto& v : victims_) EXPECT_FALSE(v);
        EXPECT_FALSE(self_);
        EXPECT_FALSE(orphan_);
        ASSERT_EQ(made_.size(), 2u);
        for (const auto& m : made_) EXPECT_EQ(static_cast<bool>(m), madeSurvive);
        EXPECT_EQ(world_.find("Victim"), nullptr);
    }

private:
    void addVictim(int i) {
        Object& v = world_.create("Victim");
        // The offsets run from 0.3 to 1.3, and with 3 by 3 colliders the six victims overlap one
        // another as well as Self at the origin. Physics thus has many pairs in hand when the
        // havoc strikes.
        v.setPosition({0.3f + 0.2f * static_cast<float>(i), 0, 0});
        v.addComponent<engine::BoxCollider2D>(engine::Vec2{3, 3});
        v.addComponent<engine::Image>("UI/Victim", engine::Vec2{0.1f, 0.1f});
        Probe& p = v.addComponent<Probe>();
        // done_ turns true as the havoc begins, so calls before it pass and calls to a victim
        // after it fail. The trigger and button callbacks below follow the same rule.
        const auto notAfterDeath = [this](Probe&) { EXPECT_FALSE(done_) << "a destroyed victim was called"; };
        p.onUpdate = p.onFixed = notAfterDeath;
        p.onTrigger = [this](Probe&, Object&) { EXPECT_FALSE(done_) << "a destroyed victim was touched"; };
        v.addComponent<engine::Button>().addListener(p, [this] { EXPECT_FALSE(done_); });
        victims_.push_back(v);
    }

    World& world_;
    SceneLoad load_;
    // All objects are held by Ref rather than by pointer, since the checks ask about them after
    // they may have been destroyed.
    std::vector<Ref<Object>> victims_;
    Ref<Object> self_, orphan_, template_;
    Ref<Probe> probe_;
    std::vector<Ref<Object>> made_;
    bool done_ = false;
};

struct CallbackCase {
    const char* name;
    std::function<void(World&, Havoc&)> arm;  ///< makes the havoc run from inside one kind of callback
    // False where the callback itself belongs to a scene load, for then the new objects go with
    // the old scene even if the havoc asks for no load.
    bool madeSurvive = true;
};

class EngineCallbackSafety : public testing::TestWithParam<std::tuple<CallbackCase, SceneLoad>> {};

TEST_P(EngineCallbackSafety, CreatingDestroyingAndLoadingInsideTheCallbackIsSafe) {
    const auto& [c, load] = GetParam();
    const bool alsoLoadScene = load != SceneLoad::kNone;
    World world;
    world.registerScene(1, [](World& w) { w.create("Next"); });
    Havoc havoc(world, load);
    // Arming comes after the cast is built and before the first frame. Some cases already run the
    // havoc in here: destroyImmediate calls onDestroyed before it returns, so the objects are gone
    // before any frame was stepped.
    c.arm(world, havoc);
    enginetest::steps(world, 8, kFrame);
    // The new objects must survive only if neither the case nor the havoc loads a scene. Update
    // with kNone expects them alive; Update with kAfterTheFrame expects them gone.
    havoc.expectAftermath(c.madeSurvive && !alsoLoadScene);
    if (alsoLoadScene) {
        EXPECT_EQ(world.sceneIndex(), 1);
        EXPECT_NE(world.find("Next"), nullptr);
    }
    enginetest::steps(world, 4, kFrame);  // and the frames after stay sound
}

// Thirteen kinds of callback times three ways of loading give 39 tests, each with a fresh world. A
// new kind of callback needs only one more CallbackCase and is then crossed with the loads by
// itself.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineCallbackSafety,
    testing::Combine(testing::Values(
        CallbackCase{"Update",
                     [](World&, Havoc& h) {
                         // Waits for the second update, so that one complete pass over all the
                         // objects has gone by and the havoc hits an engine already in its stride.
                         h.probe().onUpdate = [&h](Probe& p) {
                             if (p.updates == 2) h();
                         };
                     }},
        CallbackCase{"Start", [](World&, Havoc& h) { h.probe().onStart = [&h](Probe&) { h(); }; }},
        CallbackCase{"FixedUpdate",
                     [](World&, Havoc& h) {
                         h.probe().onFixed = [&h](Probe& p) {
                             if (p.fixedUpdates == 3) h();
                         };
                     }},
        CallbackCase{"Trigger", [](World&, Havoc& h) { h.probe().onTrigger = [&h](Probe&, Object&) { h(); }; }},
        CallbackCase{"PointerDown",
                     [](World& w, Havoc& h) {
                         h.probe().onDown = [&h](Probe&) { h(); };
                         enginetest::pressAt(w, 0, 0.3f);  // on Self's collider, clear of its image
                     }},
        CallbackCase{"PointerUp",
                     [](World& w, Havoc& h) {
                         h.probe().onUp = [&h](Probe&) { h(); };
                         enginetest::pressAt(w, 0, 0.3f);
                         enginetest::release(w);
                     }},
        CallbackCase{"Click",
                     [](World& w, Havoc& h) {
                         // This press is at the origin, where Self's image lies, because the
                         // button is to be clicked; the two cases above press at 0.3 to reach the
                         // collider instead.
                         h.self().addComponent<engine::Button>().addListener(h.probe(), [&h] { h(); });
                         enginetest::pressAt(w, 0, 0);
                         enginetest::release(w);
                     }},
        CallbackCase{"TweenCompletion",
                     [](World&, Havoc& h) { engine::tween::move(h.self(), {1, 0, 0}, 0.25f).onComplete([&h] { h(); }); }},
        CallbackCase{"Sequence", [](World&, Havoc& h) { h.probe().startSequence(callNextFrame([&h] { h(); })); }},
        CallbackCase{"DelayedCall", [](World&, Havoc& h) { h.probe().invoke([&h] { h(); }, 0.25f); }},
        CallbackCase{"OnDestroyAtEndOfFrame",
                     [](World& w, Havoc& h) {
                         // The callback must be set before the destroy is asked for. The havoc
                         // then runs while Self is already going, and asks for the same object to
                         // be destroyed once more.
                         h.probe().onDestroyed = [&h](Probe&) { h(); };
                         w.destroy(h.self());
                     }},
        CallbackCase{"OnDestroyAtOnce",
                     [](World& w, Havoc& h) {
                         h.probe().onDestroyed = [&h](Probe&) { h(); };
                         w.destroyImmediate(h.self());
                     }},
        CallbackCase{"OnDestroyDuringASceneLoad",
                     [](World& w, Havoc& h) {
                         h.probe().onDestroyed = [&h](Probe&) { h(); };
                         w.loadScene(1);
                     },
                     false}),
        testing::Values(SceneLoad::kNone, SceneLoad::kAfterTheFrame, SceneLoad::kAtOnce)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + loadName(std::get<1>(info.param));
    });

// There is nothing to assert: the test passes if tearing down the world copes with 20 objects
// being added meanwhile. The stragglers have no onDestroyed of their own, so the creation ends
// after one round.
TEST(EngineCallbackSafety, OnDestroyMayCreateObjectsWhileTheWorldItselfGoes) {
    auto world = std::make_unique<World>();
    for (int i = 0; i < 20; ++i) {
        world->create("Leaver").addComponent<Probe>().onDestroyed = [](Probe& self) {
            // Reaches the world through the component and not through the unique_ptr, because
            // reset() clears that pointer before it deletes the world.
            self.world().create("Straggler").addComponent<Probe>();
        };
    }
    world->step(kFrame);
    world.reset();
}

// Components whose onDestroy reach back to themselves or to each other.
TEST(EngineCallbackSafety, OnDestroyMayDestroyOrChangeWhatIsBeingDestroyed) {
    World world;
    Object& a = world.create("A");
    Object& b = world.create("B");
    int destroyed = 0;
    // Builds a callback bound to the other object. Destroying A counts 1 and destroys B, whose
    // callback counts 2 and turns back to A; as A is already going, its callback must not run
    // again, so the total stays 2. The probe added last has no callback and cannot count.
    const auto destroyOther = [&](Object& other) {
        return [&destroyed, &world, &other](Probe& self) {
            ++destroyed;
            world.destroyImmediate(other);
            world.destroyImmediate(self.object());
            self.object().removeComponent(self);
            self.object().addComponent<Probe>();
        };
    };
    a.addComponent<Probe>().onDestroyed = destroyOther(b);
    b.addComponent<Probe>().onDestroyed = destroyOther(a);
    const Ref<Object> refA(a), refB(b);
    world.destroyImmediate(a);
    world.step(kFrame);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_EQ(destroyed, 2);
}

// Many objects doing everything to each other at random for many frames.
class Chaos : public engine::Behaviour<Chaos> {
public:
    // The list is shared by the test and every Chaos, so it stays valid however many of its users
    // are destroyed.
    explicit Chaos(std::shared_ptr<std::vector<Ref<Object>>> all) : all_(std::move(all)) {}

    void update() override {
        auto& rnd = world().random();
        // The pick may be this very object, so a case can destroy its own caller. No case touches
        // a member after such a call.
        Object* other = pick();
        // The upper bound is exclusive, as the index in pick() also relies on. Rolls 0 to 10 have
        // a case each, and 11 falls to the default, which moves the object.
        switch (rnd.range(0, 12)) {
            case 0:
                if (other) world().destroyImmediate(*other);
                break;
            case 1:
                if (other) world().destroy(*other);
                break;
            case 2:
                if (other) world().destroy(*other, rnd.range(0.0f, 0.5f));
                break;
            case 3:
                if (world().liveObjectCount() < 80) spawn(nullptr);
                break;
            case 4:
                if (other && world().liveObjectCount() < 80) spawn(other);
                break;
            case 5:
                // The new parent may be `other` itself or one of its own descendants, so setParent
                // also meets requests that would close a loop.
                if (other) other->setParent(rnd.range(0, 2) ? pick() : nullptr, rnd.range(0, 2) == 0);
                break;
            case 6:
                if (other) other->setActive(!other->activeSelf());
                break;
            case 7:
                // The object stays alive without its behaviour and still counts as live, so it
                // keeps its place under the cap of 80.
                if (other)
                    if (auto* c = other->getComponent<Chaos>()) other->removeComponent(*c);
                break;
            case 8:
                if (other)
                    engine::tween::move(*other, {rnd.range(-3.0f, 3.0f), rnd.range(-3.0f, 3.0f), 0}, 0.2f)
                        .onComplete(*this, [this] {
                            if (Object* o = pick()) world().destroy(*o);
                        });
                break;
            case 9:
                startSequence(strike());
                break;
            case 10:
                // The parent is picked when the call runs and not when it is scheduled, as an
                // object chosen now could be gone 0.3 seconds later.
                invoke([this] { spawn(pick()); }, rnd.range(0.0f, 0.3f));
                break;
            default:
                object().setPosition({rnd.range(-3.0f, 3.0f), rnd.range(-3.0f, 3.0f), 0});
                break;
        }
    }

    void onTriggerEnter(Object& other) override {
        if (world().random().range(0, 4) == 0) world().destroyImmediate(other);
    }

private:
    // Returns null for an entry whose object has died. Entries are never taken out, so the longer
    // the run, the more picks come up empty; callers must expect null.
    Object* pick() const {
        auto& list = *all_;
        if (list.empty()) return nullptr;
        return list[static_cast<std::size_t>(world().random().range(0, static_cast<int>(list.size())))].get();
    }
    void spawn(Object* parent) {
        // The cap is tested again here because the delayed call in update() comes straight to
        // spawn().
        if (world().liveObjectCount() >= 80) return;
        Object& o = *world().create("Chaos", parent);
        o.setPosition({world().random().range(-3.0f, 3.0f), world().random().range(-3.0f, 3.0f), 0});
        o.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{}, true);
        o.addComponent<Chaos>(all_);
        // Without this entry the object would be live but uncounted, and the final comparison in
        // the test would fail. Growing the list during an update does no harm to a pick already
        // made, since pick() returns the object's pointer and not a reference into the list.
        all_->push_back(o);
    }
    Sequence strike() {
        co_await engine::wait(world().random().range(0.0f, 0.2f));
        // If this hits the sequence's own object, the step still runs on to the next co_await and
        // is not resumed, so the lines after it never use a dead component.
        if (Object* o = pick()) world().destroyImmediate(*o);
        co_await engine::nextFrame();
        if (world().random().range(0, 2) == 0) world().destroy(object());
    }
    std::shared_ptr<std::vector<Ref<Object>>> all_;
};

TEST(EngineCallbackSafety, ObjectsDestroyingEachOtherAtRandomForManyFrames) {
    World world(7);
    auto all = std::make_shared<std::vector<Ref<Object>>>();
    for (int i = 0; i < 60; ++i) {
        Object& o = world.create("Chaos");
        o.setPosition({world.random().range(-3.0f, 3.0f), world.random().range(-3.0f, 3.0f), 0});
        o.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{}, true);
        o.addComponent<Chaos>(all);
        all->push_back(o);
    }
    for (int frame = 0; frame < 400; ++frame) {
        world.step(1.0f / 30.0f);
        // Checked at frames 0, 50 and so on to 350, to keep the chaos from dying out. The
        // newcomers get no collider, so they act through update() but take no part in triggers.
        if (frame % 50 == 0 && world.liveObjectCount() < 20) {
            for (int i = 0; i < 20; ++i) {
                Object& o = world.create("Chaos");
                o.addComponent<Chaos>(all);
                all->push_back(o);
            }
        }
    }
    // Every object the chaos made is in `all`: the references still set are exactly the live objects.
    const auto alive = static_cast<std::size_t>(
        std::count_if(all->begin(), all->end(), [](const auto& ref) { return bool(ref); }));
    // Holds only because this world contains nothing but Chaos objects: a camera or any other
    // helper would have to be in the list too.
    EXPECT_EQ(alive, world.liveObjectCount());
}

}  // namespace
