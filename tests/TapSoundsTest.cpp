// Every tap is heard: on every screen, in every state a child meets it in, each button a finger
// can reach plays a sound in the frames of the tap (its own, a bump for one that cannot be pressed
// now, or the click every other tap plays).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "frontend/SelectionS.h"
#include "platform/Button.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"
#include "scenes/GameSetup.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

using engine::World;

void seconds(World& w, float s) { enginetest::steps(w, static_cast<int>(s / kDt + 0.5f), kDt); }

void tap(World& w, const char* name) { ASSERT_TRUE(enginetest::tapNamed(w, name, kDt)) << name; }

/// Opens a level's first scene as choosing it in the level selection does, or the restaurant
/// (after a mini game won) when `scene` is 2.
void openLevel(World& w, int level, int rate = 1, int scene = 0) {
    w.prefs().setInt("rate", rate);
    SelectionS::recordChoice(w, level);
    SelectionS::route(w);
    w.loadSceneNow(scene ? scene : *w.pendingScene());
}

void openMenu(World& w, int privacySeen) {
    w.prefs().setInt("Privacy", privacySeen);
    w.loadSceneNow(0);
    seconds(w, 9.0f);  // the title has fallen into place and the buttons are up
}

void startShift(World& w) {
    w.prefs().setInt("Demo", 1);
    openLevel(w, 3, 1, 2);
    seconds(w, 0.7f);
    tap(w, "ContinueBtn");
    seconds(w, 1.0f);
}

/// A shift with the panel that `button` opens showing.
std::function<void(World&)> shiftWithOpen(const char* button) {
    return [button](World& w) {
        startShift(w);
        tap(w, button);
        seconds(w, 0.5f);
    };
}

void loseShift(World& w) {
    startShift(w);
    SelectionS::TimeNumber = 0.5f;
    seconds(w, 2.0f);
}

/// The mini game a level leads to, at its intro; with `played` seconds, started and played for them.
void miniGame(World& w, int level, float played) {
    openLevel(w, level);
    seconds(w, 0.6f);
    if (played <= 0.0f) return;
    tap(w, "ContinuBtn");
    seconds(w, played);
}

struct Screen {
    const char* name;
    std::function<void(World&)> open;
    std::vector<std::string> among;  ///< buttons the screen must offer, so none is missed unseen
};

std::string PrintToString(const Screen& s) { return s.name; }

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list{
        {"MenuFirstStart", [](World& w) { openMenu(w, 0); }, {"ConsentBtn", "PrivacyOkay"}},
        {"MenuConsent",
         [](World& w) {
             openMenu(w, 0);
             tap(w, "ConsentBtn");
         },
         {"Accept", "Decline"}},
        {"Menu", [](World& w) { openMenu(w, 1); }, {"Play", "Rate", "ShowPrivacy", "SoundBtn"}},
        {"MenuLeaving",
         [](World& w) {
             openMenu(w, 1);
             w.input().queueBackKey();
             seconds(w, 0.5f);
         },
         {"YesButton", "NoButton"}},
        {"Levels",
         [](World& w) {
             w.prefs().setInt("level", 3);
             w.loadSceneNow(1);
             seconds(w, 2.0f);
         },
         {"MenuBackBtn", "Level1", "Level4"}},
        {"RestaurantRatePopup",
         [](World& w) {
             w.prefs().setInt("Demo", 1);
             openLevel(w, 3, 0, 2);
             seconds(w, 0.7f);
         }},
        {"RestaurantGoal",
         [](World& w) {
             w.prefs().setInt("Demo", 1);
             openLevel(w, 3, 1, 2);
             seconds(w, 0.7f);
         },
         {"ContinueBtn"}},
        {"Shift", startShift, {"PauseBtn", "ItemBtn1", "CreatBtn", "OrderRemove", "MenuBtn", "OpenOrderPanel"}},
        {"ShiftBook", shiftWithOpen("MenuBtn")},
        {"ShiftShop", shiftWithOpen("OpenOrderPanel")},
        {"ShiftPaused", shiftWithOpen("PauseBtn")},
        {"ShiftWon",
         [](World& w) {
             startShift(w);
             GamePlay::CollectedCoinsCount = 600;
             seconds(w, 1.0f);
         }},
        {"ShiftLost", loseShift},
        {"ShiftLostAdvertClosed",
         [](World& w) {
             loseShift(w);
             tap(w, "AdClose");
             seconds(w, 0.5f);
         }},
        {"MemoryIntro", [](World& w) { miniGame(w, 3, 0.0f); }, {"ContinuBtn", "MenuBtn"}},
        {"MemoryPlaying", [](World& w) { miniGame(w, 3, 0.1f); }},
        {"MemoryFailed", [](World& w) { miniGame(w, 3, 101.0f); }, {"NextBtn", "MenuBtn"}},
        {"DragIntro", [](World& w) { miniGame(w, 5, 0.0f); }},
        {"ConveyorIntro", [](World& w) { miniGame(w, 7, 0.0f); }},
        {"Tutorial",
         [](World& w) {
             w.loadSceneNow(6);
             seconds(w, 1.0f);
         },
         {"HomeBtn", "MenuBtn", "OrderBtn"}},
    };
    return list;
}

void walk(engine::Object& o, std::vector<engine::Object*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.getComponent<engine::Button>()) out.push_back(&o);
    for (int i = 0; i < o.childCount(); ++i) walk(*o.child(i), out);
}

/// The buttons a finger reaches: active, and the first thing under their centre (nothing covers them).
std::vector<engine::Object*> reachable(World& w) {
    std::vector<engine::Object*> all, out;
    for (engine::Object* root : w.roots()) walk(*root, all);
    for (engine::Object* b : all) {
        const engine::Vec2 c = enginetest::drawnCentre(*b);
        for (const engine::Object* o = w.uiHit(c); o; o = o->parent()) {
            if (o != b) continue;
            out.push_back(b);
            break;
        }
    }
    return out;
}

/// The game as the program starts it, on `screen`.
void prepared(World& w, const Screen& screen) {
    game::prepare(w);
    screen.open(w);
}

class EveryTap : public ::testing::TestWithParam<Screen> {};

TEST_P(EveryTap, PlaysASoundInItsFrames) {
    const Screen& screen = GetParam();
    int count = 0;
    {
        World w{5};
        prepared(w, screen);
        count = static_cast<int>(reachable(w).size());
    }
    ASSERT_GT(count, 0) << "the screen has buttons to tap";
    {
        World w{5};
        prepared(w, screen);
        std::vector<std::string> names;
        for (const engine::Object* b : reachable(w)) names.push_back(b->name());
        for (const std::string& name : screen.among)
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is not within reach";
    }
    // Each button in a screen of its own: a tap changes the screen for the next one.
    for (int i = 0; i < count; ++i) {
        World w{5};
        prepared(w, screen);
        const std::vector<engine::Object*> buttons = reachable(w);
        ASSERT_EQ(static_cast<int>(buttons.size()), count) << "the same screen each time";
        const engine::Object& b = *buttons[static_cast<std::size_t>(i)];
        const std::string name = b.name();  // the tap may end the scene, and the button with it
        const int before = w.log().count("sound: ");
        const engine::Vec2 c = enginetest::drawnCentre(b);
        enginetest::pressAt(w, c.x, c.y);
        w.step(kDt);
        enginetest::release(w);
        w.step(kDt);
        EXPECT_GT(w.log().count("sound: "), before) << "a tap on " << name << " is silent";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryTap, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
