// The tutorial followed step by step: after each tap, exactly the button to press next reacts
// and the hand points at it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontend/SelectionS.h"
#include "platform/Button.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "rules/Progress.h"
#include "scenes/GameSetup.h"
#include "EngineTestSupport.h"

namespace {

// Plays scene 6 in a simulated world, stepped in frames of a sixtieth of a second, and checks
// which buttons react, where the hand points and what gets recorded. SetUp() enters the scene by
// way of choosing level 1. The tests then drive it with run(), tap() and pressBack(), and look at
// it through reacting(), handShown(), hand() and text(). Time passes in frames rather than by the
// clock, so each wait has to cover the hint or walk before it.
constexpr float kFrame = 1.0f / 60.0f;
// reacting() asks about these names alone, so a button missing here goes unnoticed by the tests.
const std::vector<std::string> kButtons = {"MenuBtn",  "BackBtn",       "ItemBtn1",   "ItemBtn3",
                                           "ItemBtn8", "OrderCreatBtn", "CoinsBtn",   "OrderBtn",
                                           "ListBtn1", "Back2Btn",      "TextBackBtn"};

class Tutorial : public ::testing::Test {
protected:
    engine::World world{7};

    void SetUp() override {
        game::prepare(world);
        SelectionS::recordChoice(world, 1);
        SelectionS::route(world);
        // route() leaves the scene pending and loadSceneNow() makes the switch. With nothing
        // recorded yet, level 1 has to lead to the tutorial.
        ASSERT_EQ(world.pendingScene(), 6);
        world.loadSceneNow(6);
    }

    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.1 s is 6 frames even if the float quotient
        // falls just short of 6.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }
    void tap(const std::string& name) {
        engine::Object* o = world.findAny(name);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(o, nullptr) << name;
        enginetest::tapAt(world, o->position().x, o->position().y, kFrame);
    }
    /// The buttons that react now: enabled, interactable and on screen.
    std::set<std::string> reacting() {
        std::set<std::string> out;
        for (const auto& name : kButtons) {
            engine::Object* o = world.find(name);
            // A name that is not found, or has no Button, counts as not reacting.
            auto* b = o ? o->getComponent<engine::Button>() : nullptr;
            if (b && b->enabled() && b->interactable()) out.insert(name);
        }
        return out;
    }
    bool handShown() {
        // The hand is hidden through its alpha, and only full opacity counts as shown.
        return world.findAny("Hand")->getComponent<engine::SpriteRenderer>()->color().a == 1.0f;
    }
    engine::Vec3 hand() { return world.findAny("Hand")->localPosition(); }
    std::string text(const std::string& name) {
        return world.findAny(name)->getComponent<engine::Text>()->text();
    }

    /// Follows the hand up to the coins of the first visit (step 9 has begun when it returns).
    void playFirstVisit() {
        // The waits add up those of the step table below: 2.6 is 0.1 + 2.5, and 1.1 is 0.5 + 0.6.
        run(2.6f);
        tap("MenuBtn");
        run(1.1f);
        for (const char* name : {"BackBtn", "ItemBtn1", "ItemBtn3", "ItemBtn8", "OrderCreatBtn"}) tap(name);
        run(3.1f);
        tap("CoinsBtn");
    }
    /// ... and on to the closing text (step 18).
    void playSecondVisit() {
        run(2.6f);
        for (const char* name : {"OrderBtn", "ListBtn1", "Back2Btn", "ItemBtn1", "OrderCreatBtn"}) tap(name);
        run(3.7f);
        tap("TextBackBtn");
        run(4.1f);
    }
    void pressBack() {
        // The key is only queued here and takes effect in the frames that follow.
        world.input().queueBackKey();
        run(2 * kFrame);
    }
};

// One row: tap, wait, then compare. hx and hy are the hand's local position and are checked only
// where handShown is true.
struct Step {
    const char* tap;  // nullptr: just wait
    float waitAfter;
    std::set<std::string> reacting;
    bool handShown;
    float hx, hy;
};

TEST_F(Tutorial, FollowingTheHandLeadsThroughBothVisits) {
    // The rows share one world and build on each other, so none can be moved or dropped alone. An
    // empty set means that no listed button reacts.
    const Step steps[] = {
        {nullptr, 0.1f, {}, false, 0, 0},
        {nullptr, 2.5f, {"MenuBtn"}, true, 1.08f, -2.53f},
        {"MenuBtn", 0.5f, {"MenuBtn"}, false, 1.08f, -2.53f},
        {nullptr, 0.6f, {"MenuBtn", "BackBtn"}, true, 0.832f, -2.779f},
        {"BackBtn", 0.1f, {"ItemBtn1"}, true, 2.52f, -1.45f},
        {"ItemBtn1", 0.1f, {"ItemBtn3"}, true, 4.02f, -1.45f},
        {"ItemBtn3", 0.1f, {"ItemBtn8"}, true, 4.52f, -2.19f},
        {"ItemBtn8", 0.1f, {"OrderCreatBtn"}, true, -1.78f, -2.95f},
        {"OrderCreatBtn", 3.1f, {"CoinsBtn"}, true, 0.41f, -0.26f},
        {"CoinsBtn", 2.6f, {"OrderBtn"}, true, -0.06f, -2.53f},
        {"OrderBtn", 0.1f, {"ListBtn1"}, true, -1.56f, 0.76f},
        {"ListBtn1", 0.1f, {"ListBtn1", "Back2Btn"}, true, 0.84f, -1.61f},
        {"Back2Btn", 0.1f, {"ItemBtn1"}, true, 2.52f, -1.45f},
        // The second visit's tap on "ItemBtn1" starts the second dish only.
        {"ItemBtn1", 0.1f, {"OrderCreatBtn"}, true, -1.78f, -2.95f},
        {"OrderCreatBtn", 3.1f, {}, false, -1.78f, -2.95f},
        {nullptr, 0.5f, {"TextBackBtn"}, true, 0.83f, -1.38f},
        {"TextBackBtn", 0.1f, {}, false, 0.83f, -1.38f},
    };
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(index++) + (s.tap ? std::string(" tap ") + s.tap : " wait"));
        if (s.tap) tap(s.tap);
        run(s.waitAfter);
        EXPECT_EQ(reacting(), s.reacting);
        EXPECT_EQ(handShown(), s.handShown);
        if (s.handShown) {
            EXPECT_NEAR(hand().x, s.hx, 1e-4);
            EXPECT_NEAR(hand().y, s.hy, 1e-4);
        }
    }
    EXPECT_EQ(text("CointCounter"), "50");
    // This count starts at 1, so 0 after two taps on "ItemBtn1" shows that only the first visit
    // used one up.
    EXPECT_EQ(text("Item1Count"), "0");
    EXPECT_EQ(text("Item3Count"), "0");
    EXPECT_FALSE(world.prefs().hasKey(keys::demo));
    run(4.1f);  // the wrong dish leaves over 3 s after 1 s; then the closing text starts
    // The key is set while scene 6 is still up; the change to scene 2 comes only after the closing
    // text.
    EXPECT_EQ(world.prefs().getInt(keys::demo), 1);
    EXPECT_EQ(world.sceneIndex(), 6);
    run(2.1f);
    EXPECT_EQ(world.sceneIndex(), 2);
}

TEST_F(Tutorial, DisabledButtonsIgnoreTaps) {
    run(2.6f);
    for (const char* name : {"ItemBtn1", "ItemBtn3", "OrderCreatBtn", "CoinsBtn", "OrderBtn"}) tap(name);
    EXPECT_EQ(reacting(), std::set<std::string>{"MenuBtn"});
    // The counters must still have their starting values: the set above would not show that a
    // disabled button had acted.
    EXPECT_EQ(text("Item1Count"), "1");
    EXPECT_EQ(text("CointCounter"), "0");
}

TEST_F(Tutorial, FirstDishWaitsOneSecondAndArrivesTwoLater) {
    run(2.6f);
    for (const char* name : {"MenuBtn"}) tap(name);
    run(1.1f);
    for (const char* name : {"BackBtn", "ItemBtn1", "ItemBtn3", "ItemBtn8", "OrderCreatBtn"}) tap(name);
    // Taken right after the order. The checks then fall at about 0.95 s, still waiting, 1.95 s, on
    // the way, and 3.05 s, just past the 1 + 2 s.
    const float startX = world.findAny("Dish1")->position().x;
    run(0.95f);
    EXPECT_FLOAT_EQ(world.findAny("Dish1")->position().x, startX);
    run(1.0f);
    EXPECT_GT(world.findAny("Dish1")->position().x, startX);
    EXPECT_EQ(reacting(), std::set<std::string>{});
    run(1.1f);
    EXPECT_NEAR(world.findAny("Dish1")->position().x, 0.0f, 1e-4);
    EXPECT_EQ(reacting(), std::set<std::string>{"CoinsBtn"});
}

TEST_F(Tutorial, SecondBookTapLeavesNoStaleHint) {
    run(2.6f);
    tap("MenuBtn");
    run(0.5f);
    tap("MenuBtn");  // a second hint is now due 1 s from here
    // Counted from the first tap, "BackBtn" is pressed at about 1.1 s, after the first hint but
    // before the second one, due at 1.5 s. The next wait runs past that moment: a hint left over
    // would pull the hand back to "BackBtn".
    run(0.6f);
    tap("BackBtn");
    run(1.0f);
    EXPECT_NEAR(hand().x, 2.52f, 1e-4);
    EXPECT_NEAR(hand().y, -1.45f, 1e-4);
    EXPECT_EQ(reacting(), std::set<std::string>{"ItemBtn1"});
}

TEST_F(Tutorial, BackKeyLeavesForTheLevelsWithoutRecordingAnything) {
    struct Case {
        const char* when;
        float playFor;
    } cases[] = {{"at the start", 0.2f}, {"while customers walk", 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // Each row starts the tutorial afresh, since the one before has left for scene 1.
        world.loadSceneNow(6);
        run(c.playFor);
        world.input().queueBackKey();
        run(2 * kFrame);
        EXPECT_EQ(world.sceneIndex(), 1);
        EXPECT_FALSE(world.prefs().hasKey(keys::demo));
    }
}

TEST_F(Tutorial, BackKeyDuringTheCoinWalkLeavesWithoutRecording) {
    playFirstVisit();
    // Well inside the 2.6 s that the step table allows before "OrderBtn" reacts.
    run(0.5f);
    pressBack();
    EXPECT_EQ(world.sceneIndex(), 1);
    EXPECT_FALSE(world.prefs().hasKey(keys::demo));
}

TEST_F(Tutorial, BackKeyDuringTheClosingTextStillCountsTheTutorialAsDone) {
    playFirstVisit();
    playSecondVisit();
    // The key has to be there before back is pressed, or the rest would say nothing about the
    // closing text.
    ASSERT_EQ(world.prefs().getInt(keys::demo), 1);
    pressBack();
    EXPECT_EQ(world.sceneIndex(), 1);
    // Level 1 now goes straight to the restaurant.
    SelectionS::recordChoice(world, 1);
    // The same two calls led to scene 6 in SetUp(); the recorded key is what changes the answer.
    SelectionS::route(world);
    EXPECT_EQ(world.pendingScene(), 2);
}

}  // namespace
