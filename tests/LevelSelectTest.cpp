// The level selection as the program builds it: which buttons open, what choosing a level writes
// and where it leads, and what the bar's fill lets through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "EngineTestSupport.h"
#include "frontend/BtnLevel.h"
#include "frontend/MobAdsNetwork.h"
#include "frontend/SelectionS.h"
#include "platform/Animator.h"
#include "platform/BannerView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/InterstitialAd.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"
#include "rules/GameManager.h"
#include "scenes/GameSetup.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kPoppedIn = 2.0f;  // every button has finished its pop-in by then
constexpr float kRouted = 4.6f;    // the bar has filled and the level's scene has been asked for
constexpr int kUnset = -1;

class LevelSelection : public ::testing::Test {
protected:
    engine::World world{7};

    void SetUp() override {
        game::prepare(world);
        BtnLevel::TotalCoins = BtnLevel::PassCustomer = BtnLevel::TotleCustomer = kUnset;
        SelectionS::MyBtnNumber = kUnset;
        SelectionS::TimeNumber = kUnset;
        GameManager::instance().addcount = 1;
    }

    /// The level scenes stand in as empty ones, so a route shows only as the scene it opened.
    void stubLevelScenes() {
        for (int scene = 2; scene <= 6; ++scene) world.registerScene(scene, [](engine::World&) {});
    }

    void open(int storedLevel) {
        if (storedLevel != 0) world.prefs().setInt("level", storedLevel);
        world.loadSceneNow(1);
    }

    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) world.step(kDt);
    }

    void tap(const std::string& name) { enginetest::tapNamed(world, name, kDt); }

    engine::Object& levelObject(int level) {
        // A missing button fails the test that asked for it instead of taking the run down.
        engine::Object* object = world.find("Level" + std::to_string(level));
        if (!object) throw std::runtime_error("no active Level" + std::to_string(level));
        return *object;
    }
    engine::Button& button(int level) { return *levelObject(level).getComponent<engine::Button>(); }
    float barWidth() { return world.findAny("Bar")->getComponent<engine::SpriteRenderer>()->size().x; }
    int picks() { return world.log().count("interstitial pick"); }
    int shows() { return world.ads().counters().interstitialShows; }
};

struct OpenCase {
    int stored;  // 0: "level" absent
    int open;    // buttons 1..open react
};

class OpenButtons : public LevelSelection, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenButtons, FollowTheHighestUnlockedLevel) {
    const OpenCase c = GetParam();
    open(c.stored);
    run(kPoppedIn);
    for (int level = 1; level <= 20; ++level) {
        const bool unlocked = level <= c.open;
        const auto& image = *levelObject(level).getComponent<engine::Image>();
        EXPECT_EQ(image.sprite(), unlocked ? "Selection/" + std::to_string(level) : "Selection/Locked")
            << level;
        EXPECT_EQ(button(level).enabled(), unlocked) << level;
        EXPECT_EQ(button(level).interactable(), unlocked) << level;
    }
    // A padlocked button ignores a tap.
    tap("Level" + std::to_string(c.open + 1));
    EXPECT_EQ(SelectionS::MyBtnNumber, kUnset);
    EXPECT_FALSE(world.findAny("Fill")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Stored, OpenButtons, ::testing::Values(OpenCase{0, 1}, OpenCase{7, 7}));

TEST_F(LevelSelection, APadlockedButtonBumpsAndShakesItsHeadWhereItStands) {
    open(3);
    run(kPoppedIn);
    engine::Object& locked = levelObject(4);
    const engine::Vec3 home = locked.localPosition();
    const engine::Vec2 at = enginetest::drawnCentre(locked);
    enginetest::pressAt(world, at.x, at.y);
    world.step(kDt);
    EXPECT_EQ(world.log().count("sound: LockedSound (Bump)"), 1) << "as the finger goes down";
    float farthest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        world.step(kDt);
        farthest = std::max(farthest, std::abs(locked.localPosition().x - home.x));
        EXPECT_EQ(locked.localPosition().y, home.y);
    }
    EXPECT_GT(farthest, 0.1f) << "a shake to see";
    EXPECT_EQ(locked.localPosition().x, home.x) << "and back in its place";
    enginetest::release(world);
    world.step(kDt);
    EXPECT_EQ(SelectionS::MyBtnNumber, kUnset);
    tap("Level3");
    EXPECT_EQ(world.log().count("sound: LockedSound"), 1) << "an open level does not bump";
}

struct RouteCase {
    int level;
    bool tutorialDone;
    int scene;
    int ceiling;
    int coins;      // kUnset: left as it was
    int customers;  // kUnset: left as it was
    float seconds;
};

class Routing : public LevelSelection, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routing, WritesTheLevelAndOpensItsScene) {
    const RouteCase c = GetParam();
    stubLevelScenes();
    if (c.tutorialDone) world.prefs().setInt("Demo", 1);
    open(20);
    run(kPoppedIn);
    tap("Level" + std::to_string(c.level));

    // Chosen: the choice is recorded at once, the level's numbers only once the bar is full.
    EXPECT_EQ(SelectionS::MyBtnNumber, c.level);
    EXPECT_EQ(world.prefs().getInt("ActiveLevel"), c.level);
    EXPECT_NE(world.find("Fill"), nullptr);
    EXPECT_EQ(SelectionS::TimeNumber, kUnset);
    EXPECT_EQ(world.sceneIndex(), 1);

    run(kRouted);
    EXPECT_EQ(world.sceneIndex(), c.scene);
    EXPECT_EQ(BtnLevel::TotleCustomer, c.ceiling);
    EXPECT_EQ(BtnLevel::TotalCoins, c.coins);
    EXPECT_EQ(BtnLevel::PassCustomer, c.customers);
    EXPECT_FLOAT_EQ(SelectionS::TimeNumber, c.seconds);
    EXPECT_EQ(picks(), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, Routing,
                         ::testing::Values(RouteCase{1, false, 6, 1000000, 500, kUnset, 375},
                                           RouteCase{1, true, 2, 1000000, 500, kUnset, 375},
                                           RouteCase{8, false, 2, 1000000, kUnset, 26, 180},
                                           RouteCase{13, false, 5, 1000000, 1200, kUnset, 245},
                                           RouteCase{17, false, 4, 10000, 1600, kUnset, 385}));

TEST_F(LevelSelection, BackKeyReturnsToTheMenuOnlyBeforeALevelIsChosen) {
    stubLevelScenes();
    open(20);
    run(kPoppedIn);
    world.input().queueBackKey();
    world.step(kDt);
    EXPECT_EQ(world.sceneIndex(), 0);

    world.loadSceneNow(1);
    run(kPoppedIn);
    tap("Level2");
    run(1.0f);
    world.input().queueBackKey();
    world.step(kDt);
    EXPECT_EQ(world.sceneIndex(), 1);
    run(kRouted);
    EXPECT_EQ(world.sceneIndex(), 2);
}

struct BackCase {
    const char* name;
    bool chooseFirst;  // a level was chosen before going back
    int scene;         // the scene shown afterwards
};

class GoingBack : public LevelSelection, public ::testing::WithParamInterface<BackCase> {};

// The on-screen back button is the back key under a finger: both leave, or both stay, alike.
TEST_P(GoingBack, ByButtonOrKeyAlike) {
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "button" : "key");
        stubLevelScenes();
        open(20);
        run(kPoppedIn);
        if (GetParam().chooseFirst) {
            tap("Level2");
            run(1.0f);
        }
        if (byButton) {
            tap("MenuBackBtn");
        } else {
            world.input().queueBackKey();
            world.step(kDt);
        }
        EXPECT_EQ(world.sceneIndex(), GetParam().scene);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, GoingBack,
                         ::testing::Values(BackCase{"BeforeALevelIsChosen", false, 0},
                                           BackCase{"WhileTheBarFills", true, 1}),
                         enginetest::rowName);

TEST_F(LevelSelection, SecondTapDuringTheFillIsIgnored) {
    stubLevelScenes();
    open(20);
    run(kPoppedIn);
    tap("Level2");
    for (int level = 1; level <= 20; ++level) EXPECT_FALSE(button(level).enabled()) << level;
    tap("Level3");
    run(kRouted);
    EXPECT_EQ(SelectionS::MyBtnNumber, 2);
    EXPECT_EQ(world.prefs().getInt("ActiveLevel"), 2);
    EXPECT_EQ(BtnLevel::PassCustomer, 20);
    EXPECT_EQ(BtnLevel::TotalCoins, kUnset);
    EXPECT_EQ(picks(), 1);
}

TEST_F(LevelSelection, OneInterstitialRequestOnTheFrameTheBarPassesItsEnd) {
    stubLevelScenes();
    open(3);
    run(kPoppedIn);
    // The set-up's interstitial has loaded by now, so the request puts an advert on screen.
    ASSERT_TRUE(MobAdsNetwork::interstitial && MobAdsNetwork::interstitial->isLoaded());
    tap("Level3");
    EXPECT_NEAR(barWidth(), kDt, 1e-4f);  // grows from empty, one unit a second, from the tap's frame on
    int frames = 0;
    while (picks() == 0 && frames < 600) {
        const float before = barWidth();
        world.step(kDt);
        ++frames;
        // The width the frame finds decides: at most the end, the bar grows; above it, that very
        // frame asks for the advert and routes.
        EXPECT_EQ(picks() == 1, before > 4.21f) << "width " << before << " at frame " << frames;
    }
    EXPECT_NEAR(frames, 4.21f / kDt, 3);
    EXPECT_EQ(shows(), 1);
    EXPECT_EQ(world.sceneIndex(), 3);
    // The advert stays up over the level's scene until it is closed; nothing asks again.
    world.ads().closeShownInterstitial();
    run(1.0f);
    EXPECT_EQ(shows(), 1);
    EXPECT_EQ(picks(), 1);
}

TEST_F(LevelSelection, BarFillsFromItsLeftEnd) {
    stubLevelScenes();
    open(1);
    run(kPoppedIn);
    tap("Level1");
    auto bar = [&] { return world.find("Bar")->getComponent<engine::SpriteRenderer>()->bounds(); };
    const float left = bar().min.x;
    float right = bar().max.x;
    for (int i = 0; i < 240; ++i) {
        world.step(kDt);
        EXPECT_NEAR(bar().min.x, left, 1e-3f) << "frame " << i;
        EXPECT_GT(bar().max.x, right) << "frame " << i;
        right = bar().max.x;
    }
    // Full, it lies on its track.
    const auto track = world.find("BarTrack")->getComponent<engine::SpriteRenderer>()->bounds();
    EXPECT_GT(left, track.min.x);
    EXPECT_LT(right + 0.1f, track.max.x);
}

TEST_F(LevelSelection, ButtonsPopInOneAfterAnotherIntoTheirPlaces) {
    open(20);
    double started[21] = {};
    double finished[21] = {};
    engine::Vec3 place[21];
    for (int level = 1; level <= 20; ++level) place[level] = levelObject(level).position();
    while (world.time().time < kPoppedIn) {
        world.step(kDt);
        for (int level = 1; level <= 20; ++level) {
            engine::Object& object = levelObject(level);
            if (started[level] == 0 && object.localScale().x > 0) started[level] = world.time().time;
            if (finished[level] == 0 && object.getComponent<engine::Animator>()->finished())
                finished[level] = world.time().time;
        }
    }
    for (int level = 1; level <= 20; ++level) {
        // Switched on 0.5 s after the screen opened and 0.05 s apart; the pose shows from the next frame.
        EXPECT_NEAR(started[level], 0.5 + 0.05 * (level - 1) + kDt, 1.5 * kDt) << level;
        EXPECT_GT(finished[level], 0) << level;
        EXPECT_LE(finished[level] - started[level], 0.3 + kDt * 0.5) << level;
        const engine::Object& object = levelObject(level);
        EXPECT_FLOAT_EQ(object.localScale().x, 1.0f) << level;
        EXPECT_FLOAT_EQ(object.localScale().y, 1.0f) << level;
        EXPECT_FLOAT_EQ(object.position().x, place[level].x) << level;
        EXPECT_FLOAT_EQ(object.position().y, place[level].y) << level;
    }
}

TEST_F(LevelSelection, SetUpShowsTheBannerAndLoadsTheNextInterstitialUnit) {
    MobAdsNetwork& ads = *MobAdsNetwork::instance;
    ads.InitializeAds();
    run(0.1f);
    ASSERT_TRUE(ads.initialized);
    ads.HideBanner();
    ASSERT_EQ(ads.interstitialCounter, 0);
    open(1);
    EXPECT_TRUE(MobAdsNetwork::bannerView && MobAdsNetwork::bannerView->visible());
    EXPECT_EQ(ads.interstitialCounter, 1);
    const auto& last = world.ads().requests().back();
    EXPECT_EQ(last.kind, engine::AdsSdk::Kind::Interstitial);
    EXPECT_EQ(last.unitId, ads.InterstitialIds[1]);
}

TEST_F(LevelSelection, ALevelOutsideTheTableAsksForTheAdvertAndGoesNowhere) {
    stubLevelScenes();
    for (const int level : {0, 21}) {
        SelectionS::MyBtnNumber = kUnset;
        open(20);
        run(kPoppedIn);
        const int picksBefore = picks();
        auto& selection = *world.findComponent<SelectionS>();
        selection.SelectLevel(level);
        run(kRouted);
        EXPECT_EQ(picks(), picksBefore + 1) << level;
        EXPECT_FALSE(selection.isOk) << level;
        EXPECT_EQ(world.sceneIndex(), 1) << level;
        EXPECT_EQ(BtnLevel::TotleCustomer, kUnset) << level;
        EXPECT_EQ(BtnLevel::TotalCoins, kUnset) << level;
        EXPECT_EQ(BtnLevel::PassCustomer, kUnset) << level;
        EXPECT_EQ(SelectionS::TimeNumber, kUnset) << level;
        // Stuck where it is: no button reacts and the back key stays ignored.
        for (int n = 1; n <= 20; ++n) EXPECT_FALSE(button(n).enabled()) << level << ": " << n;
        world.input().queueBackKey();
        world.step(kDt);
        run(1.0f);
        EXPECT_EQ(world.sceneIndex(), 1) << level;
        EXPECT_EQ(picks(), picksBefore + 1) << level;
    }
}

struct PickCase {
    int addcount;
    int pick;
    int after;
};

TEST_F(LevelSelection, AdvertPickSkipsMultiplesOfFour) {
    open(1);
    auto& selection = *world.findComponent<SelectionS>();
    const PickCase cases[] = {{4, 1, 5}, {6, 2, 6}, {7, 3, 7}, {8, 1, 9}, {1, 1, 1}};
    for (const PickCase& c : cases) {
        GameManager::instance().addcount = c.addcount;
        EXPECT_EQ(selection.addfunction(), c.pick) << c.addcount;
        EXPECT_EQ(GameManager::instance().addcount, c.after) << c.addcount;
    }
}

TEST_F(LevelSelection, AWonShiftLeadsBackWithTheNextLevelOpen) {
    world.prefs().setInt("rate", 1);  // no rate popup before the target box
    open(2);
    run(kPoppedIn);
    tap("Level2");
    run(kRouted);
    ASSERT_EQ(world.sceneIndex(), 2);
    ASSERT_TRUE(world.ads().interstitialShowing());
    tap("AdClose");
    run(1.0f);
    tap("ContinueBtn");
    run(0.5f);
    // Serving itself is the counter's business; here the shift simply reaches its target.
    GamePlay::CustomerDone = BtnLevel::PassCustomer;
    run(0.5f);
    ASSERT_NE(world.find("ReplayBtn"), nullptr);
    tap("ReplayBtn");
    run(0.1f);
    ASSERT_EQ(world.sceneIndex(), 1);
    EXPECT_EQ(world.prefs().getInt("level"), 3);
    run(kPoppedIn);
    EXPECT_TRUE(button(3).enabled());
    EXPECT_TRUE(button(3).interactable());
    EXPECT_FALSE(button(4).enabled());
}

}  // namespace
