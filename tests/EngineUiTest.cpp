// UI clicks, the selected control, pointer events on objects, and the input queue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/BoxCollider2D.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"

namespace {

using engine::Button;
using engine::Image;
using engine::Object;
using engine::Ref;
using engine::Vec2;
using engine::World;
using enginetest::PrintTo;
using enginetest::Probe;
using Names = std::vector<std::string>;

// The case tables call button, panel and world from lambdas outside the class, so these members
// have to be public. World stays above owner, which is created in it.
class EngineUi : public testing::Test {
public:
    EngineUi() { enginetest::addMainCamera(world); }

    /// A 2 x 1 button that notes its name when clicked.
    Object& button(const std::string& name, float x, float y, Object* parent = nullptr) {
        Object& o = *world.create(name, parent);
        o.setPosition({x, y, 0});
        o.addComponent<Image>("UI/" + name, Vec2{2, 1});
        // The name is captured by value because the listener outlives this call. It is tied to
        // owner, which has to stay alive for the click to be noted.
        o.addComponent<Button>().addListener(owner, [this, name] { clicks.push_back(name); });
        return o;
    }
    // The image spans x from -5 to 5 and y from -3 to 3 and carries no button, so it covers what
    // lies under it and has no click of its own.
    Object& panel(const std::string& name) {
        Object& o = world.create(name);
        o.addComponent<Image>("UI/Panel", Vec2{10, 6});
        return o;
    }
    void tap(float x, float y) { enginetest::tapAt(world, x, y); }
    void frame() { world.step(1.0f / 60.0f); }

    World world;
    Probe& owner = world.create("Owner").addComponent<Probe>();
    Names clicks;
};

// "Below" and "Above" overlap where the tap lands; "Above" was made later, so it is on top.
struct CoverCase {
    const char* name;
    std::function<void(EngineUi&, Object& below, Object& above)> setup;
    Names clicks;
};

class EngineUiCover : public EngineUi, public testing::WithParamInterface<CoverCase> {};

// Below spans x from -1 to 1 and Above from -0.5 to 1.5, so the tap at 0.2 is inside both and the
// order in the tree decides.
TEST_P(EngineUiCover, AClickReachesTheTopmostElementOnlyIfItIsAnInteractableButton) {
    Object& below = button("Below", 0, 0);
    Object& above = button("Above", 0.5f, 0);
    GetParam().setup(*this, below, above);
    tap(0.2f, 0);
    EXPECT_EQ(clicks, GetParam().clicks);
}

// Locking or disabling a button leaves its image in place to take the tap, so nothing beneath is
// clicked. Deactivating the object or turning off the image's raycast target takes it out of the
// search, and the next element down is hit. Panels are made after both buttons and so lie above
// them.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineUiCover,
    testing::Values(
        CoverCase{"TopmostWins", [](EngineUi&, Object&, Object&) {}, {"Above"}},
        CoverCase{"NonInteractableTopShields",
                  [](EngineUi&, Object&, Object& a) { a.getComponent<Button>()->setInteractable(false); },
                  {}},
        CoverCase{"DisabledTopButtonShields",
                  [](EngineUi&, Object&, Object& a) { a.getComponent<Button>()->setEnabled(false); },
                  {}},
        CoverCase{
            "HiddenTopLetsThrough", [](EngineUi&, Object&, Object& a) { a.setActive(false); }, {"Below"}},
        CoverCase{"TopImageTakingNoInputLetsThrough",
                  [](EngineUi&, Object&, Object& a) { a.getComponent<Image>()->setRaycastTarget(false); },
                  {"Below"}},
        CoverCase{"OpenPanelShields", [](EngineUi& t, Object&, Object&) { t.panel("Panel"); }, {}},
        CoverCase{"ButtonOnAnOpenPanel",
                  [](EngineUi& t, Object&, Object&) { t.button("OnPanel", 0.2f, 0, &t.panel("Panel")); },
                  {"OnPanel"}},
        CoverCase{"ClosedPanelLetsThrough",
                  [](EngineUi& t, Object&, Object&) { t.panel("Panel").setActive(false); },
                  {"Above"}},
        CoverCase{"PersistentOverlayShields",
                  [](EngineUi& t, Object&, Object&) {
                      // persistent objects come after the scene's in the tree, so it lies on top
                      t.world.dontDestroyOnLoad(t.panel("Overlay"));
                  },
                  {}},
        CoverCase{"LabelOfTheButton",
                  [](EngineUi& t, Object&, Object& a) {
                      t.world.create("Label", &a)->addComponent<engine::Text>("Play", 0.5f);
                  },
                  {"Above"}},
        CoverCase{
            "LabelTakingInputPassesItToItsButton",
            [](EngineUi& t, Object&, Object& a) {
                // The label is now the element hit, and it has no button itself; the click has to
                // go up to the button on its parent.
                t.world.create("Label", &a)->addComponent<engine::Text>("Play", 0.5f).setRaycastTarget(true);
            },
            {"Above"}},
        CoverCase{
            "LabelOfTheLowerButtonStaysUnderTheUpperOne",
            [](EngineUi& t, Object& b, Object&) {
                // made last, but a child lies with its parent, under the parent's later siblings
                t.world.create("Label", &b)->addComponent<engine::Text>("Play", 0.5f).setRaycastTarget(true);
            },
            {"Above"}}),
    enginetest::rowName);

// A gesture is a list of pointer actions, one a frame.
using Action = std::function<void(World&)>;
// The coordinates are captured by value because the action is stored in the table and runs later,
// when the test's own world converts them to a screen point.
Action down(float x, float y) {
    return [x, y](World& w) { enginetest::pressAt(w, x, y); };
}
Action move(float x, float y) {
    return [x, y](World& w) { enginetest::moveTo(w, x, y); };
}
Action up() {
    return [](World& w) { enginetest::release(w); };
}
// Queues no pointer event, so the press stays held through this frame. The button is looked up
// when the action runs and must exist by then.
Action lock(const char* name) {
    return [name](World& w) { w.find(name)->getComponent<Button>()->setInteractable(false); };
}

struct GestureCase {
    const char* name;
    std::vector<Action> actions;
    Names clicks;
};

class EngineUiGesture : public EngineUi, public testing::WithParamInterface<GestureCase> {};

// A spans x from -4 to -2 and B from 2 to 4, both with y from -0.5 to 0.5. An action queues its
// input first and the frame after it reads that input.
TEST_P(EngineUiGesture, AClickIsAPressAndAReleaseOverTheSameButton) {
    button("A", -3, 0);
    button("B", 3, 0);
    for (const Action& act : GetParam().actions) {
        act(world);
        frame();
    }
    frame();
    EXPECT_EQ(clicks, GetParam().clicks);
}

// The press picks the button and the release decides. Wandering off does no harm if the release is
// back inside, as (-2.5, 0.2) is in A, while a button locked between press and release gives no
// click.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineUiGesture,
    testing::Values(GestureCase{"Tap", {down(-3, 0), up()}, {"A"}},
                    GestureCase{"PressOnOneReleaseOnAnother", {down(-3, 0), move(3, 0), up()}, {}},
                    GestureCase{
                        "WanderOffAndBack", {down(-3, 0), move(0, 3), move(-2.5f, 0.2f), up()}, {"A"}},
                    GestureCase{"ReleaseOffTheButton", {down(-3, 0), move(0, 3), up()}, {}},
                    GestureCase{"PressOutsideReleaseOnAButton", {down(0, 3), move(3, 0), up()}, {}},
                    GestureCase{"LockedWhileHeld", {down(3, 0), lock("B"), up()}, {}},
                    GestureCase{"TwoTaps", {down(-3, 0), up(), down(3, 0), up()}, {"A", "B"}}),
    enginetest::rowName);

// Listeners run in the order they were attached, whether by bind or addListener. The one noting
// "Play" was added by button(), so removeAllListeners drops it too; what bind attached stays,
// which leaves a count of 1.
TEST_F(EngineUi, RemoveAllListenersKeepsTheScenesBindings) {
    Object& play = button("Play", 0, 0);
    Button& b = *play.getComponent<Button>();
    b.bind(owner, [this] { clicks.push_back("scene"); });
    const engine::ListenerId extra = b.addListener(owner, [this] { clicks.push_back("extra"); });
    b.addListener(owner, [this] { clicks.push_back("other"); });
    tap(0, 0);
    EXPECT_EQ(clicks, (Names{"Play", "scene", "extra", "other"}));

    clicks.clear();
    b.removeListener(extra);
    tap(0, 0);
    EXPECT_EQ(clicks, (Names{"Play", "scene", "other"}));

    clicks.clear();
    b.removeAllListeners();
    tap(0, 0);
    EXPECT_EQ(clicks, (Names{"scene"}));
    EXPECT_EQ(b.listenerCount(), 1);
}

struct OwnerCase {
    const char* name;
    std::function<void(World&, Probe&)> end;
};

class EngineUiOwner : public EngineUi, public testing::WithParamInterface<OwnerCase> {};

// The button's own listener belongs to another owner, so "Play" shows that the click arrived and
// that just the two tied to the lost probe were skipped.
TEST_P(EngineUiOwner, AListenerWhoseOwnerIsGoneNeverRuns) {
    Object& play = button("Play", 0, 0);
    Object& host = world.create("Host");
    Probe& gone = host.addComponent<Probe>();
    Button& b = *play.getComponent<Button>();
    b.bind(gone, [this] { clicks.push_back("bound"); });
    b.addListener(gone, [this] { clicks.push_back("added"); });
    GetParam().end(world, gone);
    // destroy() takes effect at the end of a frame, so one has to pass before the tap. The
    // reference gone must not be used from here on.
    frame();
    tap(0, 0);
    EXPECT_EQ(clicks, (Names{"Play"}));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineUiOwner,
    testing::Values(OwnerCase{"Removed", [](World&, Probe& p) { p.object().removeComponent(p); }},
                    OwnerCase{"ObjectDestroyed", [](World& w, Probe& p) { w.destroy(p.object()); }}),
    enginetest::rowName);

// The listener list changes while a click is running through it. "Play" was added first and has
// run; "after" must not run although its turn in this click was still to come.
TEST_F(EngineUi, AListenerMayDestroyItsButtonOrRemoveTheOthers) {
    Object& play = button("Play", 0, 0);
    Button& b = *play.getComponent<Button>();
    b.addListener(owner, [&] {
        // This has to come before the destruction, since b refers to a component of play and
        // dangles once play is destroyed.
        b.removeAllListeners();
        world.destroyImmediate(play);
    });
    b.addListener(owner, [this] { clicks.push_back("after"); });
    const Ref<Object> ref(play);
    tap(0, 0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(clicks, (Names{"Play"}));
    // The spot is empty now; a second tap checks that the input handling does not reach for the
    // destroyed button.
    tap(0, 0);
}

TEST_F(EngineUi, SelectedControlIsTheLastInteractableButtonPressed) {
    Object& a = button("A", -3, 0);
    Object& b = button("B", 3, 0);
    Object& locked = button("Locked", 0, -3);
    locked.getComponent<Button>()->setInteractable(false);
    // The label is 3 x 2, so it reaches up to y = 1 while A's image ends at 0.5. A press at 0.8
    // therefore hits the label alone and must still select A.
    world.create("Label", &a)->addComponent<engine::Text>("A", 0.5f, Vec2{3, 2}).setRaycastTarget(true);
    EXPECT_EQ(world.selectedControl(), nullptr);

    enginetest::pressAt(world, 3, 0);
    frame();
    EXPECT_EQ(world.selectedControl(), &b);  // on the press, before any release
    enginetest::release(world);
    frame();
    enginetest::pressAt(world, -3, 0.8f);  // on A's label, above A's own image
    frame();
    EXPECT_EQ(world.selectedControl(), &a);
    enginetest::release(world);
    // The first point is on the locked button, the second on nothing; neither may change or clear
    // the selection. Press and release are queued together, so they need two frames.
    for (auto [x, y] : {std::pair{0.0f, -3.0f}, std::pair{0.0f, 3.0f}}) {
        enginetest::pressAt(world, x, y);
        enginetest::release(world);
        frame();
        frame();
        EXPECT_EQ(world.selectedControl(), &a);
    }
}

// The dish's collider spans x from 1.5 to 2.5, so a press at 2 hits it and one at 3 misses.
class EngineUiObjectPointer : public EngineUi {
protected:
    EngineUiObjectPointer() {
        Object& dish = world.create("Dish");
        dish.setPosition({2, 0, 0});
        dish.addComponent<engine::SpriteRenderer>("Art/Dish");
        dish.addComponent<engine::BoxCollider2D>(Vec2{1, 1});
        Probe& p = dish.addComponent<Probe>();
        p.onDown = [this](Probe&) { events.push_back("down"); };
        p.onDrag = [this](Probe&) { events.push_back("drag"); };
        p.onUp = [this](Probe&) { events.push_back("up"); };
    }
    // Destroyed before the world in the base class, so a hook that could run while the world is
    // torn down must not write here.
    Names events;
};

// The press frame gives "down" alone. Each later held frame gives one "drag", even the second, in
// which the pointer does not move; the release frame gives "up" without a drag.
TEST_F(EngineUiObjectPointer, DownDragAndUpGoToTheObjectPressed) {
    enginetest::pressAt(world, 2, 0);
    frame();
    enginetest::moveTo(world, -4, 3);  // dragged off the object: it still follows
    frame();
    frame();
    enginetest::release(world);
    frame();
    frame();
    EXPECT_EQ(events, (Names{"down", "drag", "drag", "up"}));
}

TEST_F(EngineUiObjectPointer, UiAboveTheObjectTakesThePress) {
    panel("Panel");
    tap(2, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(EngineUiObjectPointer, PressingBesideTheObjectReachesNothing) {
    tap(3, 0);
    EXPECT_TRUE(events.empty());
}

// The input queue: one press or release a frame. Each frame's reading: D went down, H held, U went up,
// B back key down.
enum class Event { Down, Up, Back };

struct QueueCase {
    const char* name;
    std::vector<Event> queued;
    Names frames;
};

class EngineInputQueue : public testing::TestWithParam<QueueCase> {};

// The whole sequence is queued before the first step, so the queue itself has to spread it over
// frames. The number of expected readings sets how many frames run.
TEST_P(EngineInputQueue, TakesOnePressOrReleaseAFrame) {
    World world;
    for (Event e : GetParam().queued) {
        if (e == Event::Down) world.input().queuePointerDown({100, 100});
        if (e == Event::Up) world.input().queuePointerUp();
        if (e == Event::Back) world.input().queueBackKey();
    }
    Names seen;
    for (std::size_t i = 0; i < GetParam().frames.size(); ++i) {
        world.step(1.0f / 60.0f);
        const auto& in = world.input();
        std::string s;
        if (in.pointerWentDown()) s += "D";
        if (in.pointerHeld()) s += "H";
        if (in.pointerWentUp()) s += "U";
        if (in.backKeyDown()) s += "B";
        seen.push_back(s);
    }
    EXPECT_EQ(seen, GetParam().frames);
}

using enum Event;
// A press counts as held in its own frame, hence "DH", and a release frame is no longer held,
// hence "U". An ignored event uses up no frame: after Down, Down, Up the release is read in the
// second frame, not the third.
INSTANTIATE_TEST_SUITE_P(
    Engine, EngineInputQueue,
    testing::Values(QueueCase{"TapTakesTwoFrames", {Down, Up}, {"DH", "U", ""}},
                    QueueCase{"HeldPress", {Down}, {"DH", "H", "H"}},
                    QueueCase{"TwoTaps", {Down, Up, Down, Up}, {"DH", "U", "DH", "U", ""}},
                    QueueCase{"SecondPressWhileHeldIsIgnored", {Down, Down, Up}, {"DH", "U", ""}},
                    QueueCase{"ReleaseWithoutPress", {Up}, {"", ""}},
                    QueueCase{"BackKeyIsDownForOneFrame", {Back}, {"B", "", ""}},
                    QueueCase{"TwoBackKeysTakeTwoFrames", {Back, Back}, {"B", "B", ""}}),
    enginetest::rowName);

}  // namespace
