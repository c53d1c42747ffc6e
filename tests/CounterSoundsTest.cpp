// The counter's sounds heard through the sound log: a short shift and the tutorial played step by
// step, each action checked for its sound in the very frame it happens, and the silences the
// game's rules keep.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "RecordingSpeakers.h"
#include "RestaurantFixture.h"
#include "frontend/SelectionS.h"
#include "kitchen/BarFilling.h"
#include "kitchen/PatienceGauge.h"
#include "rules/LevelTable.h"

namespace {

/// One thing the player does or sees, and the sounds it makes: "who (clip)" as the log shows them.
struct Cue {
    // Shown as the trace of every failure in the cue, so a missing sound is reported under the
    // action that should have made it.
    const char* what;
    std::function<void()> act;       ///< empty: only wait for `happened`
    std::function<bool()> happened;  ///< empty: the act itself is the event
    std::vector<std::string> sounds;
};

/// Plays the cues in order. Each of a cue's sounds must be logged once, and not a frame before
/// its event.
void playCues(engine::World& world, const std::vector<Cue>& cues, float frame) {
    // The log keeps running totals, so this returns one total per listed sound, in the cue's own
    // order. Two such lists can then be compared with a single equality.
    auto heard = [&](const Cue& c) {
        std::vector<int> n;
        for (const std::string& sound : c.sounds) n.push_back(world.log().count("sound: " + sound));
        return n;
    };
    for (const Cue& c : cues) {
        SCOPED_TRACE(c.what);
        // Taken before the act, because earlier cues may have logged the same sound. The panel
        // pop, for one, recurs through the whole shift, so just the growth during this cue counts.
        const std::vector<int> before = heard(c);
        if (c.act) c.act();
        if (c.happened) {
            // At most 1800 frames, which is 30 seconds of play at 1/60 s a frame. The event is
            // tested before each step, so one that is already true after the act plays no frame
            // here.
            for (int i = 0; i < 60 * 30 && !c.happened(); ++i) {
                // Checked while the event is still false, so a sound that comes early fails here.
                // The assertion leaves playCues, and the remaining cues, which build on this one's
                // state, are not played.
                ASSERT_EQ(heard(c), before) << "heard before it happened";
                world.step(frame);
            }
            ASSERT_TRUE(c.happened()) << "never happened";
        }
        // One more of each sound than before. A doubled sound fails just as a missing one does,
        // but sounds the cue does not list are not looked at.
        std::vector<int> expected = before;
        for (int& n : expected) ++n;
        EXPECT_EQ(heard(c), expected);
    }
}

// Adds lookups over the four places P1 to P4 to the restaurant fixture. A customer is the first
// child of its place, and the customer's fourth child carries the patience bar's BarFilling.
class CounterSounds : public RestaurantFixture {
protected:
    /// The first customer seated at its place and shown, or nullptr.
    engine::Object* seatedCustomer() const {
        for (int i = 1; i <= 4; ++i) {
            engine::Object* place = find("P" + std::to_string(i));
            engine::Object* customer = place ? place->child(0) : nullptr;
            // The BarFilling component is what marks a customer as shown. Places are tried in
            // number order, so with several customers seated the lowest place wins.
            if (customer && customer->child(3)->getComponent<BarFilling>()) return customer;
        }
        return nullptr;
    }
    /// A seated customer whose patience is running.
    engine::Object* waitingCustomer() const {
        for (int i = 1; i <= 4; ++i) {
            engine::Object* place = find("P" + std::to_string(i));
            engine::Object* customer = place ? place->child(0) : nullptr;
            auto* bar = customer ? customer->child(3)->getComponent<BarFilling>() : nullptr;
            // BarStoper reads the other way round from its name: true means the bar is running.
            if (bar && bar->BarStoper) return customer;
        }
        // Records the failure without stopping the test. A place is returned in place of nullptr
        // because the callers dereference the result at once.
        ADD_FAILURE() << "nobody is waiting";
        return find("P1");
    }
    // Drops the five letters of "Salad" and reads the rest: "Salad12" gives 12. A tag without a
    // number after them makes stoi throw.
    int salad(const engine::Object& customer) const { return std::stoi(customer.tag().substr(5)); }
    void order(int dish) {
        // The first letter of each recipe code picks the button: 'A' is ItemBtn1, 'C' is ItemBtn3.
        // A failed tap returns from here, so a half-filled ticket is not sent off.
        for (const std::string& code : LevelTable::recipe(dish))
            ASSERT_TRUE(tap("ItemBtn" + std::to_string(code[0] - 'A' + 1)));
        ASSERT_TRUE(tap("CreatBtn"));
    }
    void tapTimes(const char* name, int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(tap(name));
    }
    // Aims at the drawn centre and reports nothing back. It serves the presses the game is
    // expected to refuse, where the bump is the result to look for. The named object must exist,
    // as it is dereferenced unchecked.
    void pressAndRelease(const char* name) {
        const engine::Vec2 at = enginetest::drawnCentre(*world.findAny(name));
        enginetest::tapAt(world, at.x, at.y, kFrame);
    }
};

// The cues are one continuous shift, so their order matters. The second OrderRemove bumps because
// the first emptied the ticket, and the coin can be tapped because the dish before it was served.
TEST_F(CounterSounds, EveryActionOfAShiftIsHeardInItsFrame) {
    startShift(1);
    EXPECT_EQ(world.log().count("sound: PanelSound (Panel Pop)"), 1) << "the start button pops";
    // The dish cue reads the salad from a seated customer without a null check, so one has to be
    // there before the cues start.
    ASSERT_TRUE(stepUntil([&] { return seatedCustomer() != nullptr; }, 10.0f));
    // Written by the act of the dish cue and read by its event in later frames, so it has to live
    // outside both lambdas.
    int ordered = 0;
    engine::SpriteRenderer* bar = nullptr;  // lives until the grumble: the customer goes after it
    const std::vector<Cue> cues{
        {"an ingredient taps its own note", [&] { tap("ItemBtn1"); }, {}, {"TapSound (TapA)"}},
        {"another ingredient, another note", [&] { tap("ItemBtn5"); }, {}, {"TapSound (TapE)"}},
        {"clearing the ticket whooshes", [&] { tap("OrderRemove"); }, {}, {"ClearSound (Clear Whoosh)"}},
        {"clearing an empty ticket bumps", [&] { tap("OrderRemove"); }, {}, {"BumpSound (Bump)"}},
        {"making from an empty ticket bumps", [&] { tap("CreatBtn"); }, {}, {"BumpSound (Bump)"}},
        {"a press past a full ticket bumps",
         [&] {
             // Five presses fill the ticket and the sixth is refused. As exactly one bump is
             // expected, this also proves that none of the first five bumped.
             tapTimes("ItemBtn1", 5);
             tap("ItemBtn2");
         },
         {},
         {"BumpSound (Bump)"}},
        {"a press on a locked button bumps", [&] { pressAndRelease("ItemBtn1"); }, {}, {"BumpSound (Bump)"}},
        {"making sends the order off with a whoosh", [&] { tap("CreatBtn"); }, {}, {"MakeSound (Make Whoosh)"}},
        {"a garbage dish says oops as it appears", {},
         [&] { return countSprite("GamePlay/Salad Dishes/Garbage") > 0; }, {"OopsSound (Oops)"}},
        {"a customer takes its dish with a yum",
         [&] {
             // The number is read before ordering and kept, because the event finds the dish by it
             // once the customer may have changed.
             ordered = salad(*seatedCustomer());
             order(ordered);
         },
         [&] {
             // Until the dish exists find gives nullptr, which counts as not yet. A dish is taken
             // when it gains a parent; merely being made is not enough.
             engine::Object* dish = find("Dish" + std::to_string(ordered));
             return dish && dish->parent();
         },
         {"YumSound (Yum)"}},
        {"its coin pings as it appears", {}, [&] { return find("Coin(Clone)") != nullptr; }, {"PingSound (Ping)"}},
        {"the coin is collected", [&] { tap("Coin(Clone)"); }, {}, {"Coin(Clone) (Coin Collect)"}},
        {"the shop opens with a pop", [&] { tap("OpenOrderPanel"); }, {}, {"PanelSound (Panel Pop)"}},
        {"buying an ingredient again chimes", [&] { tap("OrderItem1"); }, {}, {"RestockSound (Restock)"}},
        {"a full one cannot be bought", [&] { pressAndRelease("OrderItem2"); }, {}, {"BumpSound (Bump)"}},
        {"the shop closes with a pop", [&] { tap("CloseOrderPanel"); }, {}, {"PanelSound (Panel Pop)"}},
        {"pausing pops", [&] { tap("PauseBtn"); }, {}, {"PanelSound (Panel Pop)"}},
        {"and so does resuming", [&] { tap("ResumeBtn"); }, {}, {"PanelSound (Panel Pop)"}},
        {"the book opens with a pop", [&] { tap("MenuBtn"); }, {}, {"PanelSound (Panel Pop)"}},
        {"its pages turn", [&] { tap("Page2"); }, {}, {"PageSound (Page Turn)"}},
        {"the book closes with a pop", [&] { tap("MenuClose"); }, {}, {"PanelSound (Panel Pop)"}},
        {"a candy is munched",
         [&] {
             // Both ends of the drag are copied before the pointer goes down, so the target does
             // not shift with the objects. Press, move and release each get a frame of their own.
             const engine::Vec3 candy = find("Candy 1")->position();
             const engine::Vec3 to = waitingCustomer()->position();
             enginetest::pressAt(world, candy.x, candy.y);
             world.step(kFrame);
             enginetest::moveTo(world, to.x, to.y);
             world.step(kFrame);
             enginetest::release(world);
             world.step(kFrame);
         },
         {},
         {"MunchSound (Munch)"}},
        {"a customer running low on patience sounds worried",
         [&] {
             // The width of this sprite is the patience left. 0.3 must not lie below kWorried
             // already, or the event would hold before a frame was played and the sound would be
             // missing. The customer must be a waiting one, since a stopped bar would not shrink
             // to the limit.
             bar = waitingCustomer()->child(3)->child(1)->getComponent<engine::SpriteRenderer>();
             bar->setSize({0.3f, 0.16f});
         },
         [&] { return bar->size().x < PatienceGauge::kWorried; },
         {"WorriedSound (Worried)"}},
        {"and leaves with a grumble when it runs out", {}, [&] { return GamePlay::CustomerMiss > 0; },
         {"GrumbleSound (Grumble)"}},
        {"a lost shift plays the sad tune", [&] { SelectionS::TimeNumber = 0.5f; }, [&] { return active("FinalResult"); },
         {"SadTuneSound (Sad Tune)"}},
    };
    playCues(world, cues, kFrame);
}

TEST_F(CounterSounds, ResultsKeepTheSilencesOfTheRules) {
    struct Case {
        int level;
        bool won;
        int fanfares, sadTunes;
    } cases[] = {
        {2, true, 0, 0},  // a customer shift's win has no fanfare
        {2, false, 0, 1},
        {3, true, 1, 0},
        {3, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.won ? " won" : " failed"));
        startShift(c.level);
        // The log covers all four cases, so each one measures from its own starting totals. The
        // names are given without their clips, so any clip played under them is counted.
        const int tasks = world.log().count("sound: Task");
        const int sad = world.log().count("sound: SadTuneSound");
        // The conditional picks the variable that is assigned: level 3 is odd and sets
        // CollectedCoinsCount, level 2 is even and sets CustomerDone. A lost case runs the clock
        // down instead.
        if (c.won)
            (c.level % 2 ? GamePlay::CollectedCoinsCount : GamePlay::CustomerDone) = 1000;
        else
            SelectionS::TimeNumber = 0.5f;
        frames(1);
        // An interstitial may come up as the shift ends. It is closed first, so the result panel
        // is checked with no ad in front.
        if (world.ads().interstitialShowing()) world.ads().closeShownInterstitial();
        ASSERT_TRUE(active("FinalResult"));
        // A second of play gives a late sound time to be logged; without it an expected count of
        // zero would prove little.
        seconds(1.0f);
        EXPECT_EQ(world.log().count("sound: Task") - tasks, c.fanfares);
        EXPECT_EQ(world.log().count("sound: SadTuneSound") - sad, c.sadTunes);
    }
}

// Plays the tutorial scene in a world of its own, without the restaurant fixture, and so brings
// its own tap, run and active helpers.
class TutorialSounds : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    engine::World world{7};

    void SetUp() override {
        game::prepare(world);
        // The choice is recorded and routed before the scene loads, so the scene starts with both
        // already in place.
        SelectionS::recordChoice(world, 1);
        SelectionS::route(world);
        world.loadSceneNow(6);
    }
    void tap(const char* name) {
        const engine::Object* o = world.findAny(name);
        ASSERT_NE(o, nullptr) << name;
        enginetest::tapAt(world, o->position().x, o->position().y, kFrame);
    }
    void run(float seconds) {
        // The added half rounds to the nearest frame. 2.6 s is 156 frames, and a quotient of
        // 155.999 would otherwise be cut to 155.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }
    bool shown(const char* name) const {
        const engine::Object* o = world.findAny(name);
        if (auto* s = o->getComponent<engine::SpriteRenderer>()) return s->color().a > 0.5f;
        return o->getComponent<engine::Image>()->color().a > 0.5f;
    }
    bool active(const char* name) const { return world.findAny(name)->activeInHierarchy(); }
    /// Waits `seconds` for the step to come, then taps `name`.
    std::function<void()> after(float seconds, const char* name) {
        // Captures by value, since the lambda runs long after this call has returned. Wait and tap
        // form one act, so a sound made during the wait counts towards the cue as well.
        return [this, seconds, name] {
            run(seconds);
            tap(name);
        };
    }
};

TEST_F(TutorialSounds, TheTutorialSoundsLikeTheCounter) {
    const std::vector<Cue> cues{
        {"a press on a button whose step has not come bumps", [&] { tap("OrderBtn"); }, {}, {"BumpSound (Bump)"}},
        {"the book opens with a pop", after(2.6f, "MenuBtn"), {}, {"PanelSound (Panel Pop)"}},
        {"and closes with one", after(1.1f, "BackBtn"), {}, {"PanelSound (Panel Pop)"}},
        {"the first ingredient taps its note", [&] { tap("ItemBtn1"); }, {}, {"TapSound (TapA)"}},
        {"the second its own", [&] { tap("ItemBtn3"); }, {}, {"TapSound (TapC)"}},
        {"the third its own", [&] { tap("ItemBtn8"); }, {}, {"TapSound (TapH)"}},
        {"making whooshes", [&] { tap("OrderCreatBtn"); }, {}, {"MakeSound (Make Whoosh)"}},
        {"the customer takes its salad with a yum, and its coin pings as it shows",
         {},
         [&] { return !active("Dish"); },
         {"YumSound (Yum)", "PingSound (Ping)"}},
        {"collecting the coin rings", [&] { tap("CoinsBtn"); }, {}, {"PaySound (Coin Collect)"}},
        {"the shop opens with a pop", after(2.6f, "OrderBtn"), {}, {"PanelSound (Panel Pop)"}},
        {"buying the first ingredient again chimes", [&] { tap("ListBtn1"); }, {}, {"RestockSound (Restock)"}},
        {"the shop closes with a pop", [&] { tap("Back2Btn"); }, {}, {"PanelSound (Panel Pop)"}},
        {"the wrong dish says oops as its panel opens",
         [&] {
             // One ingredient in place of the three used for the right salad makes the wrong dish.
             tap("ItemBtn1");
             tap("OrderCreatBtn");
         },
         [&] { return active("FaslseFoodText"); }, {"OopsSound (Oops)"}},
        {"its panel closes with a pop", after(0.6f, "TextBackBtn"), {}, {"PanelSound (Panel Pop)"}},
        {"the tutorial ends with a little tune", {}, [&] { return active("FInalTextANim"); },
         {"WellDoneSound (Well Done)"}},
    };
    // Attached after the scene has loaded, so it records from the first cue on.
    RecordingSpeakers speakers(world);
    world.audio().setBackend(&speakers);
    playCues(world, cues, kFrame);
    run(6.0f);  // the last words are said: the tutorial's, then the goal of the shift it leads to
    // The world belongs to the fixture and outlives the local speakers, so they are detached
    // before they go. A failed assertion inside playCues returns just from there and still reaches
    // this line.
    world.audio().setBackend(nullptr);
    EXPECT_EQ(world.log().count("sound: GrumbleSound"), 0);
    EXPECT_EQ(world.log().count("sound: SadTuneSound"), 0);
    // The music goes down for each panel's words and comes back after them.
    EXPECT_GE(world.log().count("audio: music lowered under a voice"), 3);
    // Equal totals mean that each lowering was undone, and the level of 0 dB below shows the music
    // ended at full volume.
    EXPECT_EQ(world.log().count("audio: music back"), world.log().count("audio: music lowered under a voice"));
    EXPECT_EQ(speakers.musicDb(), 0.0f);
    // Each panel's words follow its jingle, never under it.
    for (const auto& [jingle, voice] : {std::pair{"Oops", "SayWrongDish"}, std::pair{"Well Done", "SayWellDone"}}) {
        SCOPED_TRACE(voice);
        const double sung = speakers.startOf(jingle), said = speakers.startOf(voice);
        // A clip that was not played has no start to compare, so both are checked before the gap
        // is taken. The small tolerance there absorbs rounding in the times.
        ASSERT_GE(sung, 0.0);
        ASSERT_GE(said, 0.0);
        EXPECT_GE(said - sung, world.audio().length(jingle) - 1e-6);
    }
}

}  // namespace
