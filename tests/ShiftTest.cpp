// The restaurant shift: set-up from the level table, the rate popup and the target box, the
// clock, the two ways a shift ends, the result panel and the pause panel.
#include <string>
#include <vector>

#include "RestaurantFixture.h"
#include "frontend/BtnLevel.h"
#include "kitchen/DragCandys.h"
#include "kitchen/SaladsIngredients.h"
#include "platform/Animator.h"
#include "rules/GameManager.h"

namespace {

// Adds a count of interstitial requests to the shared restaurant fixture. The tests below read the
// running totals of the world before an action and compare the difference afterwards, because one
// test often loads several levels in the same world.
class Shift : public RestaurantFixture {
protected:
    // Walks the whole request list of the ads service and counts the entries of the interstitial
    // kind, so the result grows over the life of the world and means something only against an
    // earlier reading.
    int interstitialRequests() {
        int n = 0;
        for (const auto& r : world.ads().requests())
            if (r.kind == engine::AdsSdk::Kind::Interstitial) ++n;
        return n;
    }
};

// Numbers start at 1, not 0, and the stem is used as given: "P" with 4 yields P1 to P4, while
// "Candy " keeps its space and yields "Candy 1". A count of 0 gives an empty list.
std::vector<std::string> numberedNames(const char* stem, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

TEST_F(Shift, SceneHoldsEveryNamedObjectInItsStartingState) {
    loadLevel(3, {{"rate", 1}});

    std::vector<std::string> names{
        "GamePlay",    "Main Camera", "AllDestroy",      "CreatBtn",    "OrderRemove", "OpenOrderPanel",
        "MenuBtn",     "Coins",       "HappyCount",      "AngryCount",  "Time",        "TargetPoint",
        "FillingBar",  "PauseBtn",    "TargetBox",       "Target Name", "Target",      "Salad1",
        "Salad2",      "Salad3",      "ContinueBtn",     "RatePopup",   "LaterBtn",    "RateBtn",
        "PausePanel",  "ResumeBtn",   "RestartBtn",      "MainMenu",    "FinalResult", "LevelText",
        "Your Target", "You Earned",  "TargetText",      "EarnedText",  "ReplayBtn",   "OrderPanel",
        "CloseOrderPanel", "Book",    "MenuClose",       "Rainbow"};
    // The first entry spells out std::pair so that the list has a type; the plain braces after it
    // are converted to that type. The counts add up to 79 numbered names.
    for (auto [stem, count] : {std::pair{"P", 4},
                               {"Candy ", 3},
                               {"OrderIterm", 5},
                               {"ItemBtn", 12},
                               {"OrderItem", 12},
                               {"Lock", 10},
                               {"Page", 10},
                               {"Task", 12},
                               {"Front", 11}})
        for (const std::string& n : numberedNames(stem, count)) names.push_back(n);
    // A missing object must stop the test here, because the checks below use the result of findAny
    // without looking for null. The lookup has to reach inactive objects too, since several of
    // these names start hidden.
    for (const std::string& name : names) ASSERT_TRUE(world.findAny(name)) << name;

    for (const char* hidden : {"TargetBox", "RatePopup", "PausePanel", "FinalResult", "OrderPanel", "Book"})
        EXPECT_FALSE(world.findAny(hidden)->activeSelf()) << hidden;
    // These slots stay active but fully transparent, so the alpha is what tells an empty slot, not
    // activeSelf.
    for (const std::string& slot : numberedNames("OrderIterm", 5))
        EXPECT_EQ(world.findAny(slot)->getComponent<engine::SpriteRenderer>()->color().a, 0.0f) << slot;
    for (const std::string& lock : numberedNames("Lock", 10))
        EXPECT_EQ(world.findAny(lock)->getComponent<engine::Image>()->color().a, 1.0f) << lock;
    for (const std::string& restock : numberedNames("OrderItem", 12)) {
        EXPECT_FALSE(button(restock).interactable()) << restock;
        EXPECT_FALSE(world.findAny(restock)->getComponent<engine::Animator>()->enabled()) << restock;
    }
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(
            world.findAny("ItemBtn" + std::to_string(i))->child(0)->getComponent<engine::Text>()->text(),
            "10");

    const auto* ingredients = find("GamePlay")->getComponent<SaladsIngredients>();
    ASSERT_TRUE(ingredients);
    EXPECT_TRUE(ingredients->myList.empty());

    const GamePlay& gp = gamePlay();
    EXPECT_FALSE(gp.Customers.empty());
    // The bar is reached by position, as the second child of the customer's fourth child.
    // Reordering the children of a customer breaks this lookup even if all the names stay the
    // same.
    for (const GamePlay::ObjectRef& customer : gp.Customers) {
        // The patience bar starts at the top of the dearer price band.
        const engine::Object* bar = customer->child(3) ? customer->child(3)->child(1) : nullptr;
        ASSERT_TRUE(bar) << customer->name();
        EXPECT_EQ(bar->getComponent<engine::SpriteRenderer>()->size(), (engine::Vec2{1.0f, 0.16f}));
    }
    EXPECT_TRUE(gp.MyDishGenerate);
    EXPECT_TRUE(gp.GenerateCoins);
    for (const GamePlay::ObjectRef& place : gp.CustomersPlaces) ASSERT_TRUE(place);
    // The list counts from 0 and the names from 1, so index 3 holds P4.
    EXPECT_EQ(gp.CustomersPlaces[3]->name(), "P4");
}

// Time and pay follow the level being played, while the number of recipes follows the highest
// level reached. The last row separates the two: level 2 played with level 17 reached gives the 25
// and 30 of an early level, but 10 recipes.
TEST_F(Shift, SetUpTakesTimeAndPayFromThePlayedLevelAndRecipesFromTheHighest) {
    struct Case {
        int played;
        int highest;  // 0: never written
        float time;
        int less, more;
        std::size_t recipes;
    } cases[] = {
        {1, 0, 375, 25, 30, 2},
        {13, 13, 245, 35, 40, 8},
        {14, 14, 280, 45, 50, 8},
        {2, 17, 140, 25, 30, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.played) + ", highest " + std::to_string(c.highest));
        // Clears what the case before stored; otherwise the first row's "never written" would not
        // hold if the rows were reordered, and an old highest level could decide the recipes.
        world.prefs().deleteAll();
        if (c.highest) world.prefs().setInt("level", c.highest);
        // These counters are static and outlive a scene, so they are set to a value other than 0
        // to prove that loading a level resets them.
        GamePlay::CollectedCoinsCount = GamePlay::CustomerDone = GamePlay::CustomerMiss =
            GamePlay::ButtonCounter = 9;
        // Neither this counter nor the list of ad requests starts afresh between cases, so both
        // are compared with their value just before the load.
        const int shiftsBefore = GameManager::instance().addcount;
        const int interstitialLoads = interstitialRequests();

        loadLevel(c.played, {{"rate", 1}});

        // A highest level that was never written is stored as 1 by the load; one that exists is
        // left alone, even when a lower level is played.
        EXPECT_EQ(world.prefs().getInt("level"), c.highest ? c.highest : 1);
        EXPECT_FLOAT_EQ(SelectionS::TimeNumber, c.time);
        EXPECT_EQ(GamePlay::LessThenHalfBar, c.less);
        EXPECT_EQ(GamePlay::GraterThenHalfBar, c.more);
        EXPECT_EQ(gamePlay().Food1.size(), c.recipes);
        EXPECT_EQ(gamePlay().LevelBase, c.played);
        EXPECT_EQ(GameManager::instance().addcount, shiftsBefore + 1);
        EXPECT_EQ(interstitialRequests(), interstitialLoads + 1);
        for (int count : {GamePlay::CollectedCoinsCount, GamePlay::CustomerDone, GamePlay::CustomerMiss,
                          GamePlay::ButtonCounter})
            EXPECT_EQ(count, 0);
        // Loading does not start the shift: until the target box is dismissed there is no running
        // clock and nothing to pause.
        EXPECT_FALSE(button("PauseBtn").interactable());
        EXPECT_FALSE(gamePlay().timerS);
    }
}

// Numbers on both sides of the table are tried. Pay falls to 0, but the time is not touched, so
// the 42 seconds put in beforehand must still be there after the load.
TEST_F(Shift, ActiveLevelOutsideTheTableKeepsTimeAndPaysNothing) {
    for (int level : {0, 21, -3}) {
        SCOPED_TRACE(level);
        world.prefs().deleteAll();
        // Marked as rated because 0 is an even level, and an unrated even level could bring up the
        // rate popup in place of the target box.
        world.prefs().setInt("rate", 1);
        // Targets no test of the shift can meet by standing still, left over from a real level.
        BtnLevel::TotalCoins = 600;
        BtnLevel::PassCustomer = 20;
        SelectionS::TimeNumber = 42.0f;
        loadLevel(level);

        EXPECT_EQ(GamePlay::LessThenHalfBar, 0);
        EXPECT_EQ(GamePlay::GraterThenHalfBar, 0);
        EXPECT_FLOAT_EQ(SelectionS::TimeNumber, 42.0f);
        EXPECT_EQ(gamePlay().LevelBase, level);
        seconds(0.6f);
        ASSERT_TRUE(active("TargetBox"));
        // With no table row there is neither a coin nor a customer target to name, so a general
        // line is shown and the amount stays empty.
        EXPECT_EQ(text("Target Name"), "Serve the customers!");
        EXPECT_EQ(text("Target"), "");
    }
}

// Three conditions must hold together. The first, second and fourth rows each break just one of
// them, so a failing row points at the condition that was lost.
TEST_F(Shift, RatePopupShowsOnlyOnEvenLevelsOnlineAndUnrated) {
    struct Case {
        const char* what;
        bool online;
        int level;
        int rate;
        bool popup;
    } cases[] = {
        {"offline", false, 2, 0, false},
        {"odd level", true, 3, 0, false},
        {"even level, not rated", true, 2, 0, true},
        {"even level, rated", true, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared by the cases, so the complaint is counted as a difference: one more
        // line for an offline load, none for an online one.
        const int complaints = world.log().count("Error. Check internet connection!");
        loadLevel(c.level, {{"rate", c.rate}}, c.online);

        EXPECT_EQ(active("RatePopup"), c.popup);
        EXPECT_EQ(world.log().count("Error. Check internet connection!"), complaints + (c.online ? 0 : 1));
        // The two waits bracket the delay of the target box: still closed after 0.45 seconds, open
        // by 0.55. Changing the delay in the game means changing these and the other waits for the
        // box in this file.
        seconds(0.45f);
        EXPECT_FALSE(active("TargetBox"));
        seconds(0.1f);
        EXPECT_EQ(active("TargetBox"), !c.popup);
        // Where the popup is up, the wait goes far past the usual delay to show that the box is
        // held back until a button is pressed, not merely late.
        if (c.popup) {
            seconds(3.0f);
            EXPECT_FALSE(active("TargetBox"));
            EXPECT_FALSE(gamePlay().timerS);
        }
    }
}

// Both buttons close the popup and lead to the target box. Later leaves the rate mark at 0, while
// Rate sets it to 1 and opens the store page once.
TEST_F(Shift, RatePopupButtonsGoOnToTheTargetBox) {
    struct Case {
        const char* button;
        int rateAfter;
        int storeVisits;
    } cases[] = {{"LaterBtn", 0, 0}, {"RateBtn", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int visits = world.log().count("market://details?id=");
        loadLevel(2, {{"rate", 0}});
        ASSERT_TRUE(active("RatePopup"));
        // Longer than the normal delay of the box, so that a box seen later must come from the
        // button and not from a timer started by the load.
        seconds(1.0f);
        ASSERT_TRUE(tap(c.button));

        EXPECT_FALSE(active("RatePopup"));
        EXPECT_EQ(world.prefs().getInt("rate"), c.rateAfter);
        EXPECT_EQ(world.log().count("market://details?id="), visits + c.storeVisits);
        // The delay starts again at the tap: the box is still closed 0.4 seconds later and open by
        // 0.55.
        seconds(0.4f);
        EXPECT_FALSE(active("TargetBox"));
        seconds(0.15f);
        EXPECT_TRUE(active("TargetBox"));
        EXPECT_EQ(text("Target Name"), "Total Customer:");
    }
}

TEST_F(Shift, LaterOnAnOddLevelDoesNothing) {
    loadLevel(2, {{"rate", 0}});
    ASSERT_TRUE(active("RatePopup"));
    // The popup opened on level 2, and the stored level is changed under it. The button reads the
    // level when it is tapped, finds it odd and does nothing, so the popup stays.
    world.prefs().setInt("ActiveLevel", 3);
    ASSERT_TRUE(tap("LaterBtn"));
    seconds(1.0f);
    EXPECT_TRUE(active("RatePopup"));
    EXPECT_FALSE(active("TargetBox"));
}

// Odd levels in these rows ask for coins and even ones for customers. The first two levels show
// the pair of starting dishes; the later rows show one new dish in the third picture instead.
TEST_F(Shift, TargetBoxNamesTheTargetAndTheNewDish) {
    struct Case {
        int level;
        const char* name;
        const char* target;
        bool firstTwo;  // "Salad1" and "Salad2" shown, "Salad3" hidden
        const char* newDish;
    } cases[] = {
        {1, "Total Coins:", "500 $", true, nullptr},
        {2, "Total Customer:", "20", true, nullptr},
        {3, "Total Coins:", "600 $", false, "GamePlay/Salad Dishes/3"},
        {14, "Total Customer:", "32", false, "GamePlay/Salad Dishes/8"},
        {19, "Total Coins:", "1800 $", false, "GamePlay/Salad Dishes/10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        loadLevel(c.level, {{"rate", 1}});
        seconds(0.6f);
        ASSERT_TRUE(active("TargetBox"));
        EXPECT_EQ(text("Target Name"), c.name);
        EXPECT_EQ(text("Target"), c.target);
        // Looks the picture up afresh on each call, since every case loads the level again and a
        // pointer kept from the case before would refer to the old scene.
        auto image = [&](const char* name) { return find(name)->getComponent<engine::Image>(); };
        EXPECT_EQ(image("Salad1")->color().a, c.firstTwo ? 1.0f : 0.0f);
        EXPECT_EQ(image("Salad2")->color().a, c.firstTwo ? 1.0f : 0.0f);
        EXPECT_EQ(image("Salad3")->color().a, c.firstTwo ? 0.0f : 1.0f);
        // The first two rows have no new dish, and the third picture is transparent there, so its
        // sprite is left unchecked.
        if (c.newDish) {
            EXPECT_EQ(image("Salad3")->sprite(), c.newDish);
        }
        EXPECT_FALSE(gamePlay().timerS) << "the clock waits for the target box";
    }
}

// The other side of the set-up tests: what was held back until now, the pause button, the clock,
// the candies and the customers, must be going once the box is closed.
TEST_F(Shift, ContinueStartsTheClockTheCandiesAndTheCustomers) {
    startShift(3);
    EXPECT_FALSE(active("TargetBox"));
    EXPECT_TRUE(button("PauseBtn").interactable());
    EXPECT_TRUE(gamePlay().timerS);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(find("Candy " + std::to_string(i))->getComponent<DragCandys>()) << i;
    frames(10);
    EXPECT_EQ(gamePlay().CustomerCounter, 4);
    EXPECT_EQ(gamePlay().CustomersList.size(), 4u);
    EXPECT_LT(SelectionS::TimeNumber, 155.0f);
}

// Fractions of a second are cut off, not rounded: 59.9 shows 00:59. Minutes are not turned into
// hours, so 6000 seconds, 100 minutes, simply takes a third digit.
TEST_F(Shift, ClockShowsWholeMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {
        {375.0f, "06:15"}, {59.9f, "00:59"},    {60.0f, "01:00"},
        {600.0f, "10:00"}, {6000.0f, "100:00"}, {1.5f, "00:01"},
    };
    startShift(1, {{"Demo", 1}});
    world.setTimeScale(0.0f);  // the clock takes away nothing, so it shows exactly what it holds
    for (const auto& [left, shown] : cases) {
        SelectionS::TimeNumber = left;
        frames(1);
        EXPECT_EQ(text("Time"), shown) << left;
    }
}

// Pausing works through a time scale of 0 and a master volume of 0, and resuming has to put both
// back to 1.
TEST_F(Shift, PauseStandsTheClockStillAndResumeGoesOn) {
    startShift(3);
    seconds(1.0f);
    ASSERT_TRUE(tap("PauseBtn"));
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FALSE(button("PauseBtn").interactable());
    EXPECT_EQ(world.audio().masterVolume(), 0.0f);
    EXPECT_EQ(world.time().timeScale, 0.0f);

    const float left = SelectionS::TimeNumber;
    const std::string shown = text("Time");
    seconds(3.0f);
    // Exact equality is meant here: at a time scale of 0 nothing at all may be taken off, however
    // many frames pass.
    EXPECT_EQ(SelectionS::TimeNumber, left);
    EXPECT_EQ(text("Time"), shown);

    ASSERT_TRUE(tap("ResumeBtn"));
    EXPECT_FALSE(active("PausePanel"));
    EXPECT_TRUE(button("PauseBtn").interactable());
    EXPECT_EQ(world.audio().masterVolume(), 1.0f);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    seconds(1.0f);
    // The second of play is expected with one extra frame, give or take two, so the clock may have
    // lost between one frame less and three frames more than a second.
    EXPECT_NEAR(SelectionS::TimeNumber, left - 1.0f - kFrame, 2 * kFrame);
}

// Sound and time scale belong to the world, not to the panel, so leaving without restoring them
// would carry silence and a frozen clock into the next scene.
TEST_F(Shift, PausePanelButtonsRestoreSoundAndTimeAndLeave) {
    const std::pair<const char*, int> cases[] = {{"RestartBtn", 2}, {"MainMenu", 0}};
    for (const auto& [name, scene] : cases) {
        SCOPED_TRACE(name);
        startShift(3);
        ASSERT_TRUE(tap("PauseBtn"));
        // The scene index alone cannot tell a reload from staying in the scene already open, so
        // the load lines in the log are counted as well.
        const int loads = world.log().count("scene " + std::to_string(scene) + " loaded");
        ASSERT_TRUE(tap(name));
        EXPECT_EQ(world.audio().masterVolume(), 1.0f);
        EXPECT_EQ(world.time().timeScale, 1.0f);
        EXPECT_EQ(world.sceneIndex(), scene);
        EXPECT_EQ(world.log().count("scene " + std::to_string(scene) + " loaded"), loads + 1);
    }
}

TEST_F(Shift, TimeOutWithoutTheTargetFailsAndSendsTheCustomersAway) {
    startShift(3, {{"level", 3}});
    seconds(8.0f);
    ASSERT_EQ(gamePlay().CustomersList.size(), 4u);
    // One coin short of the 600 that level 3 asks for, to test the edge of the target.
    GamePlay::CollectedCoinsCount = 599;
    SelectionS::TimeNumber = 1.2f;

    ASSERT_TRUE(stepUntil([&] { return active("FinalResult"); }, 1.0f));
    // The shift ends when the clock drops below 1 second, not at 0, which is also when the display
    // turns to 00:00. The second bound shows that it happens within two frames of crossing that
    // mark.
    EXPECT_LT(SelectionS::TimeNumber, 1.0f);
    EXPECT_GT(SelectionS::TimeNumber, 1.0f - 2 * kFrame);
    EXPECT_EQ(text("Time"), "00:00");
    EXPECT_EQ(text("LevelText"), "Level Failed");
    EXPECT_FALSE(gamePlay().timerS);
    EXPECT_FALSE(button("PauseBtn").interactable());
    // The customers are gone by the next frame. Their references then test false but remain in the
    // list, so code that walks it must check each entry.
    frames(1);
    EXPECT_EQ(gamePlay().CustomersList.size(), 4u) << "the list keeps its dead entries";
    for (const GamePlay::ObjectRef& customer : gamePlay().CustomersList) EXPECT_FALSE(customer);
    EXPECT_EQ(world.prefs().getInt("level"), 3);

    const float stopped = SelectionS::TimeNumber;
    // Guards against a clock that goes on behind the result panel.
    seconds(1.0f);
    EXPECT_EQ(SelectionS::TimeNumber, stopped);
}

// Here 600 coins meet the target in the same frame in which 0.5 seconds is already below the
// 1-second limit, so the ending by target and the ending by time both apply.
TEST_F(Shift, TimeOutWithTheTargetMetWinsTwiceInOneFrame) {
    startShift(3, {{"level", 3}});
    seconds(1.0f);
    GamePlay::CollectedCoinsCount = 600;
    SelectionS::TimeNumber = 0.5f;
    frames(1);

    EXPECT_EQ(text("LevelText"), "Level Complete");
    // Both endings ran: each added its action to the button and played its fanfare.
    EXPECT_EQ(button("ReplayBtn").listenerCount(), 2);
    EXPECT_EQ(world.log().count("particles: Rainbow"), 2);
    // The highest level still goes up by one step, from 3 to 4, although the ending ran twice.
    EXPECT_EQ(world.prefs().getInt("level"), 4);
}

// Reaching the target ends the shift without waiting for the clock. Coins bring the fanfare, the
// cheer and the rainbow; a win by customers served, as in the second row, brings none of them.
TEST_F(Shift, TargetReachedWithTimeLeftEndsTheShiftAtOnce) {
    struct Case {
        int level;
        int coins;
        int served;
        bool fanfare;
    } cases[] = {{3, 600, 0, true}, {2, 0, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        startShift(c.level);
        seconds(8.0f);
        // The number at the end of the sound's name is left off, so whichever of the numbered
        // sounds is played gets counted.
        const int tasks = world.log().count("sound: Task");
        const int cheers = world.log().count("sound: Front");
        const int rainbows = world.log().count("particles: Rainbow");
        GamePlay::CollectedCoinsCount = c.coins;
        GamePlay::CustomerDone = c.served;
        frames(1);

        EXPECT_EQ(text("LevelText"), "Level Complete");
        EXPECT_FALSE(gamePlay().timerS);
        EXPECT_FALSE(gamePlay().finalTask);
        EXPECT_EQ(world.log().count("sound: Task"), tasks + (c.fanfare ? 1 : 0));
        EXPECT_EQ(world.log().count("sound: Front"), cheers + (c.fanfare ? 1 : 0));
        EXPECT_EQ(world.log().count("particles: Rainbow"), rainbows + (c.fanfare ? 1 : 0));
        frames(1);
        for (const GamePlay::ObjectRef& customer : gamePlay().CustomersList) EXPECT_FALSE(customer);
        const float left = SelectionS::TimeNumber;
        // Plenty of time is left, which proves that the target and not the clock ended the shift.
        EXPECT_GT(left, 100.0f);
        seconds(1.0f);
        EXPECT_EQ(SelectionS::TimeNumber, left);
        // Checked a second later: the target is still met, yet the ending has not run again, so
        // the button carries one action.
        EXPECT_EQ(button("ReplayBtn").listenerCount(), 1);
    }
}

TEST_F(Shift, ResultPanelTellsTheResultAndItsButtonLeadsOn) {
    // Level 3 is judged by coins and level 2 by customers, each won and failed. The third row wins
    // a level below the highest one, 9, which must neither rise nor fall.
    struct Case {
        int level;
        bool won;
        int progress;  // coins or customers served when the shift ends
        const char *levelText, *yourTarget, *youEarned, *targetText, *picture;
        int nextScene;
        int highestBefore, highestAfter;
    } cases[] = {
        {3, true, 650, "Level Complete", "Your Target", "You Earned", "600", "FinalUI/Next", 1, 3, 4},
        {3, false, 120, "Level Failed", "Your Target", "You Earned", "600", "FinalUI/Replay", 2, 3, 3},
        {2, true, 21, "Level Complete", "Total Customer", "Customer Served", "20", "FinalUI/Next", 1, 9, 9},
        {2, false, 7, "Level Failed", "Total Customer", "Customer Served", "20", "FinalUI/Replay", 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.won ? " won" : " failed"));
        startShift(c.level, {{"level", c.highestBefore}});
        seconds(1.0f);
        (c.level % 2 ? GamePlay::CollectedCoinsCount : GamePlay::CustomerDone) = c.progress;
        // A won case ends by its target alone; a failed one needs the clock under 1 second to end
        // in the next frame.
        if (!c.won) SelectionS::TimeNumber = 0.5f;
        const int shows = world.ads().counters().interstitialShows;
        frames(1);
        // The interstitial comes with a failed shift and not with a won one. It is closed straight
        // after, so that the rest of the case runs with no ad on screen.
        EXPECT_EQ(world.ads().counters().interstitialShows, shows + (c.won ? 0 : 1));
        if (world.ads().interstitialShowing()) world.ads().closeShownInterstitial();

        ASSERT_TRUE(active("FinalResult"));
        EXPECT_FALSE(active("PausePanel"));
        EXPECT_EQ(text("LevelText"), c.levelText);
        EXPECT_EQ(text("Your Target"), c.yourTarget);
        EXPECT_EQ(text("You Earned"), c.youEarned);
        EXPECT_EQ(text("TargetText"), c.targetText);
        // The panel shows the real amount, not one capped at the target: 650 earned against 600.
        EXPECT_EQ(text("EarnedText"), std::to_string(c.progress));
        EXPECT_EQ(find("ReplayBtn")->getComponent<engine::Image>()->sprite(), c.picture);
        EXPECT_EQ(world.prefs().getInt("level"), c.highestAfter);

        const std::string loaded = "scene " + std::to_string(c.nextScene) + " loaded";
        const int loads = world.log().count(loaded);
        ASSERT_TRUE(tap("ReplayBtn"));
        EXPECT_EQ(world.sceneIndex(), c.nextScene);
        EXPECT_EQ(world.log().count(loaded), loads + 1);
        // Winning raises the highest level but leaves the active level as it was, even when the
        // button leads on to scene 1.
        EXPECT_EQ(world.prefs().getInt("ActiveLevel"), c.level);
    }
}

}  // namespace
