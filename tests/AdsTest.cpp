// The advert facade over the SDK stand-in: unit rotation, requests by consent, the single instance,
// rewarded requests, retries after failed loads, the event lines and the desktop placeholders.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/MobAdsNetwork.h"
#include "platform/AdsSdk.h"
#include "platform/BannerView.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/InterstitialAd.h"
#include "platform/Log.h"
#include "platform/RewardedAd.h"
#include "platform/World.h"

namespace {

using engine::AdsSdk;
using Outcome = engine::AdsSdk::Outcome;
using Kind = engine::AdsSdk::Kind;

const std::vector<std::string> kUnits = {"unit-a", "unit-b", "unit-c"};

// A world holding the facade as the program creates it, with a camera so taps go through the
// same screen-to-world path as a player's.
struct Rig {
    engine::World world;
    MobAdsNetwork* ads = nullptr;

    explicit Rig(std::vector<std::string> units = kUnits, std::string packageName = "com.saladbar.test") {
        engine::Object& camera = world.create("Main Camera");
        camera.addComponent<engine::Camera>();
        // Tests that load a scene tap afterwards, and tap() needs a camera to convert its point.
        world.dontDestroyOnLoad(camera);
        ads = &world.create("MobAdsNetwork").addComponent<MobAdsNetwork>();
        ads->BannerID = "banner-unit";
        ads->RewardedVideoId = "rewarded-unit";
        ads->PackageName = std::move(packageName);
        ads->InterstitialIds = std::move(units);
    }

    AdsSdk& sdk() { return world.ads(); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    /// Initialises and lets every first load answer.
    void initialise() {
        // The first step starts the SDK and sends the first requests, the second delivers their
        // answers. Retries wait at least 1 s, so none falls inside these two frames.
        ads->InitializeAds();
        frames(2);
    }
    std::vector<std::string> unitsRequested(Kind kind) {
        std::vector<std::string> out;
        // A request is listed when it is asked, whatever its answer, so failed and unanswered
        // loads count too.
        for (const auto& r : world.ads().requests())
            if (r.kind == kind) out.push_back(r.unitId);
        return out;
    }
    int requestCount(Kind kind) { return static_cast<int>(unitsRequested(kind).size()); }
    // Compares the whole line, whereas the log's count() also finds a part: "Package Name IS :" is
    // counted in the longer line with the package name.
    bool logged(const std::string& line) {
        const auto& lines = world.log().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    /// A press and a release at a world point, one frame each, as a finger does.
    void tap(engine::Vec2 at) {
        const engine::Vec2 screen = world.worldToScreen({at.x, at.y, 0});
        world.input().queuePointerDown(screen);
        world.input().queuePointerUp();
        frames(2);
    }
};

class AdsTest : public ::testing::Test {
protected:
    // The facade of the run is process-wide: no test may see the one of a test before it.
    void SetUp() override {
        // These statics outlive a Rig's world. A facade that finds another one in charge removes
        // itself, so a leftover instance could cost the next Rig its facade.
        MobAdsNetwork::instance.reset();
        MobAdsNetwork::bannerView.reset();
        MobAdsNetwork::interstitial.reset();
        MobAdsNetwork::rewardedAd.reset();
    }
};

// --- The SDK stand-in ------------------------------------------------------------------------

TEST(AdsSdkTest, LoadsAnswerOnTheNextFrameAsTheOutcomeSays) {
    // `loaded` and `failures` are what must have been heard after ten deliveries; for Never there
    // is neither.
    struct Case {
        Outcome outcome;
        bool loaded;
        std::vector<std::string> failures;
    };
    const Case cases[] = {
        {Outcome::Succeed, true, {}},
        {Outcome::Fail, false, {"No fill"}},
        {Outcome::Never, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        engine::Log log;
        AdsSdk sdk(log);
        sdk.setOutcome(c.outcome);
        const auto ad = engine::InterstitialAd::create(sdk, "unit");
        int loads = 0;
        std::vector<std::string> failures;
        ad->onLoaded.add([&] { ++loads; });
        ad->onFailedToLoad.add([&](const std::string& message) { failures.push_back(message); });
        ad->load({{"game"}, {{"npa", "1"}}});
        EXPECT_EQ(loads + static_cast<int>(failures.size()), 0);  // never within the asking frame
        // Ten deliveries where one would do: an answer must not be repeated, and Never must stay
        // silent.
        for (int frame = 0; frame < 10; ++frame) sdk.deliverPending();
        EXPECT_EQ(loads, c.loaded ? 1 : 0);
        EXPECT_EQ(ad->isLoaded(), c.loaded);
        EXPECT_EQ(failures, c.failures);
        ASSERT_EQ(sdk.requests().size(), 1u);
        EXPECT_EQ(sdk.requests()[0].unitId, "unit");
        EXPECT_EQ(sdk.requests()[0].request.extras.at("npa"), "1");
    }
}

TEST(AdsSdkTest, OnlyTheAnswerToTheLatestLoadCounts) {
    engine::Log log;
    AdsSdk sdk(log);
    const auto ad = engine::InterstitialAd::create(sdk, "unit");
    int loads = 0;
    ad->onLoaded.add([&] { ++loads; });
    ad->load({});
    // The second load replaces the first while both wait, so one delivery brings one onLoaded
    // instead of two.
    ad->load({});
    sdk.deliverPending();
    EXPECT_EQ(loads, 1);
    const auto dropped = engine::InterstitialAd::create(sdk, "gone");
    dropped->onLoaded.add([&] { ++loads; });
    dropped->load({});
    // Destroyed between asking and delivery: its answer is dropped and the shared counter stays at
    // 1.
    dropped->destroy();
    sdk.deliverPending();
    EXPECT_EQ(loads, 1);
}

// The first handler changes the handler list and replaces the advert while that advert is still
// raising onClosed, so the event must survive losing its owner. The removed second handler has not
// had its turn yet and must not get one.
TEST(AdsSdkTest, AHandlerMayRemoveHandlersAndDropItsAdvertDuringAnEvent) {
    engine::Log log;
    AdsSdk sdk(log);
    auto ad = engine::InterstitialAd::create(sdk, "unit");
    engine::AdHandlerId second = 0;
    int secondRuns = 0;
    // Captures `second` by reference: its id is known once the next handler is added, and the
    // removal runs later, at the close.
    ad->onClosed.add([&] {
        ad->onClosed.remove(second);
        ad = engine::InterstitialAd::create(sdk, "next");  // the game lets go of the closed one
    });
    second = ad->onClosed.add([&] { ++secondRuns; });
    ad->load({});
    sdk.deliverPending();
    ad->show();
    sdk.closeShownInterstitial();
    EXPECT_EQ(secondRuns, 0);
    EXPECT_EQ(ad->unitId(), "next");
    EXPECT_FALSE(sdk.interstitialShowing());
}

// With a live SDK, showing an unloaded advert raises onFailedToShow, so a count of 0 shows that
// the advert noticed the SDK was gone. load() and show() both have to return without an event
// then.
TEST(AdsSdkTest, AnAdvertThatOutlivesItsSdkDoesNothing) {
    engine::Log log;
    auto sdk = std::make_unique<AdsSdk>(log);
    const auto ad = engine::RewardedAd::create(*sdk, "unit");
    int events = 0;
    ad->onFailedToShow.add([&](const std::string&) { ++events; });
    sdk.reset();
    ad->load({});
    ad->show();
    EXPECT_EQ(events, 0);
}

// --- Interstitial units -----------------------------------------------------------------------

TEST_F(AdsTest, InterstitialUnitsRotateThroughReloadsClosesAndFailures) {
    Rig rig;
    rig.initialise();             // unit 0
    rig.ads->LoadInterstitial();  // a screen asks: unit 1
    rig.frames(1);
    rig.ads->ShowInterstitial();
    rig.sdk().setOutcome(Outcome::Fail);
    rig.sdk().closeShownInterstitial();  // reload after the close: unit 2, which fails
    rig.frames(1);
    // Four seconds hold the waits of 1 s and 2 s; the next wait of 4 s would end at about 7 s, so
    // exactly two retries land here.
    rig.frames(60 * 4);  // the retries after 1 s and 2 s: units 0 and 1

    EXPECT_EQ(rig.unitsRequested(Kind::Interstitial),
              (std::vector<std::string>{"unit-a", "unit-b", "unit-c", "unit-a", "unit-b"}));
}

// An id from 0 to 2 loads that unit and leaves the counter alone. Anything else advances the
// counter first and wraps it: counter 2 becomes 3, 3 modulo 3 is 0, and unit-a is asked for.
TEST_F(AdsTest, LoadInterstitialWithAnIdOutsideTheUnitsTakesTheNextUnit) {
    struct Case {
        int counterBefore;
        int id;
        const char* unit;
        int counterAfter;
    };
    const Case cases[] = {
        {-1, 5, "unit-a", 0},  // a fresh facade
        {0, 5, "unit-b", 1},   // not unit 5, nor unit 5 modulo 3
        {2, 5, "unit-a", 0},   // wraps
        {1, 3, "unit-c", 2},   // one past the end is outside too
        {1, 0, "unit-a", 1},   // a unit that exists is loaded and the rotation is left alone
        {1, -2, "unit-c", 2},  // a negative id names no unit either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counterBefore) + ", id " + std::to_string(c.id));
        // Not initialised, because that would request a unit of its own; LoadInterstitial() works
        // without it.
        Rig rig;
        rig.ads->interstitialCounter = c.counterBefore;
        rig.ads->LoadInterstitial(c.id);
        EXPECT_EQ(rig.unitsRequested(Kind::Interstitial), std::vector<std::string>{c.unit});
        EXPECT_EQ(rig.ads->interstitialCounter, c.counterAfter);
    }
}

TEST_F(AdsTest, AnEmptyUnitListIsReportedAndLoadsNothing) {
    Rig rig(std::vector<std::string>{});
    rig.initialise();
    rig.ads->LoadInterstitial();
    rig.ads->ShowInterstitial();

    EXPECT_EQ(rig.requestCount(Kind::Interstitial), 0);
    // One line comes from the load inside initialise() and one from the direct call;
    // ShowInterstitial() adds none.
    EXPECT_EQ(rig.world.log().count("no interstitial unit ids set"), 2);
    EXPECT_FALSE(rig.sdk().interstitialShowing());
}

TEST_F(AdsTest, EveryLoadReplacesTheInterstitialReadyOrNot) {
    Rig rig;
    rig.initialise();
    const auto ready = MobAdsNetwork::interstitial;
    ASSERT_TRUE(ready->isLoaded());
    rig.ads->LoadInterstitial();
    EXPECT_NE(MobAdsNetwork::interstitial, ready);
    // No frame has run since the new load, so the replacement has no answer yet although the old
    // advert was ready.
    EXPECT_FALSE(MobAdsNetwork::interstitial->isLoaded());
    rig.ads->ShowInterstitial();  // not loaded yet: nothing
    EXPECT_FALSE(rig.sdk().interstitialShowing());
}

// --- Requests and consent ---------------------------------------------------------------------

TEST_F(AdsTest, RequestsCarryTheKeywordAndNpaByTheConsentOfTheMoment) {
    // `npa` says whether requests carry the "npa" extra, `mediationConsent` what the partner is
    // told. They are opposites: a stored 1 counts as consent, and a missing key, 0 or 2 do not.
    struct Case {
        const char* name;
        std::function<void(engine::Prefs&)> store;
        bool npa;
        bool mediationConsent;
    };
    const Case cases[] = {
        {"no key", [](engine::Prefs&) {}, true, false},
        {"declined", [](engine::Prefs& p) { p.setInt("ConsentSet", 0); }, true, false},
        {"accepted", [](engine::Prefs& p) { p.setInt("ConsentSet", 1); }, false, true},
        {"a value the game never writes", [](engine::Prefs& p) { p.setInt("ConsentSet", 2); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.store(rig.world.prefs());
        rig.initialise();
        EXPECT_EQ(rig.sdk().mediationConsent(), c.mediationConsent);
        const auto& requests = rig.sdk().requests();
        ASSERT_EQ(requests.size(), 3u);  // interstitial, banner, rewarded
        for (const auto& r : requests) {
            EXPECT_EQ(r.request.keywords, std::vector<std::string>{"game"});
            // With consent the key must be absent, not present with another value.
            EXPECT_EQ(r.request.extras.count("npa") == 1, c.npa);
            if (c.npa) {
                EXPECT_EQ(r.request.extras.at("npa"), "1");
            }
        }
    }
}

// Each request reads the consent afresh, while the partner is told once. The first InitializeAds()
// sees 0 and fixes the partner's answer; the load made at 1 lacks npa and the one made back at 0
// has it.
TEST_F(AdsTest, AConsentDecidedLaterChangesTheNextRequestsButNotTheMediationPartner) {
    Rig rig;
    rig.world.prefs().setInt("ConsentSet", 0);
    rig.ads->InitializeAds();
    rig.world.prefs().setInt("ConsentSet", 1);
    rig.ads->InitializeAds();  // the SDK is starting already: this call does nothing
    rig.frames(2);
    rig.ads->LoadInterstitial();
    rig.world.prefs().setInt("ConsentSet", 0);
    rig.ads->LoadInterstitial();
    rig.frames(2);

    const auto& requests = rig.sdk().requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[3].request.extras.count("npa"), 0u);
    EXPECT_EQ(requests[4].request.extras.count("npa"), 1u);
    EXPECT_FALSE(rig.sdk().mediationConsent());
    EXPECT_EQ(rig.sdk().counters().initialisations, 1);
}

// --- One facade a run -------------------------------------------------------------------------

TEST_F(AdsTest, AFacadeThatComesWithASceneRemovesItselfAndTheFirstKeepsItsAdverts) {
    Rig rig;
    rig.frames(1);  // started: its package line is written
    rig.initialise();
    const auto banner = MobAdsNetwork::bannerView;
    const auto interstitial = MobAdsNetwork::interstitial;
    // A Ref reads false once its object is gone, so it can be tested after the copy has removed
    // itself.
    engine::Ref<engine::Object> copy;
    rig.world.registerScene(1, [&](engine::World& w) {
        engine::Object& o = w.create("MobAdsNetwork");
        o.addComponent<MobAdsNetwork>().InterstitialIds = {"another-unit"};
        copy = &o;
    });
    rig.world.loadSceneNow(1);
    // Frames in which a surviving copy would start, write a second package line and so fail the
    // count of 1 below.
    rig.frames(2);

    EXPECT_FALSE(copy);
    EXPECT_EQ(MobAdsNetwork::instance.get(), rig.ads);
    EXPECT_TRUE(rig.ads->object().alive());
    EXPECT_EQ(MobAdsNetwork::bannerView, banner);
    EXPECT_EQ(MobAdsNetwork::interstitial, interstitial);
    EXPECT_EQ(rig.world.log().count("Package Name IS :"), 1);
    // Still the three from initialisation: the copy asked for nothing and the first facade did not
    // reload.
    EXPECT_EQ(rig.sdk().requests().size(), 3u);
}

TEST_F(AdsTest, StartLineAndStorePageFollowThePackageName) {
    // `startLine` is written on the first frame, `url` by RateUs(). An empty package name turns
    // the start line into a complaint, while the address is still opened with nothing after "id=".
    struct Case {
        const char* packageName;
        const char* startLine;
        const char* url;
    };
    const Case cases[] = {
        {"com.saladbar.test", "Package Name IS :com.saladbar.test",
         "open URL market://details?id=com.saladbar.test"},
        {"", "Enter a valid package name in inspector view!", "open URL market://details?id="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startLine);
        Rig rig(kUnits, c.packageName);
        rig.frames(1);
        rig.ads->RateUs();
        EXPECT_TRUE(rig.logged(c.startLine));
        EXPECT_TRUE(rig.logged(c.url));
    }
}

// --- Rewarded adverts -------------------------------------------------------------------------

TEST_F(AdsTest, ShowRewardedAdCallsSuccessOnlyForAnEarnedReward) {
    // `successes` and `failures` count the two callbacks. Closing early calls neither, and before
    // initialisation the failure callback runs without the "not ready" line.
    struct Case {
        const char* name;
        bool initialise;
        Outcome outcome;
        bool watched;
        int successes;
        int failures;
        bool notReadyLine;
    };
    const Case cases[] = {
        {"before initialisation", false, Outcome::Succeed, false, 0, 1, false},
        {"still loading", true, Outcome::Never, false, 0, 1, true},
        {"load failed", true, Outcome::Fail, false, 0, 1, true},
        {"watched to the end", true, Outcome::Succeed, true, 1, 0, false},
        {"closed early", true, Outcome::Succeed, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.sdk().setOutcome(c.outcome);
        if (c.initialise) rig.initialise();
        int successes = 0, failures = 0;
        rig.ads->ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
        // In the first three cases nothing is on screen, so there is no rewarded advert to close.
        if (rig.sdk().rewardedShowing()) rig.sdk().closeShownRewarded(c.watched);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(rig.logged("Rewarded ad is not ready yet"), c.notReadyLine);
    }
}

TEST_F(AdsTest, ARewardedAdvertThatCannotShowFailsAndReloads) {
    Rig rig;
    rig.initialise();
    rig.ads->ShowInterstitial();  // covers the screen, so the rewarded one cannot show
    int failures = 0;
    // The advert itself is loaded; the screen is taken. The failure callback runs within the call,
    // with no frame in between.
    rig.ads->ShowRewardedAd([] {}, [&] { ++failures; });

    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(rig.logged("RewardedAdFailedToShow event received with message: Another ad is showing"));
    EXPECT_EQ(rig.requestCount(Kind::Rewarded), 2);
}

// --- Retries after failed loads ---------------------------------------------------------------

TEST_F(AdsTest, FailedLoadsRetryAfterDoublingWaitsOfUnscaledTime) {
    for (const Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
        SCOPED_TRACE(kind == Kind::Interstitial ? "interstitial" : "rewarded");
        Rig rig;
        rig.world.setTimeScale(0.0f);  // a paused game retries all the same
        rig.sdk().setOutcome(Outcome::Fail);
        std::vector<double> askedAt;
        // The first request goes out in the first step below, not here, so askedAt starts with it.
        rig.ads->InitializeAds();
        // 800 steps of 0.25 s are 200 s. The nine requests need 183 s of waits plus eight answer
        // frames, and a tenth would come another 60 s later, past the end.
        for (int frame = 0; frame < 4 * 200; ++frame) {
            const int before = rig.requestCount(kind);
            rig.world.step(0.25f);
            if (rig.requestCount(kind) > before) askedAt.push_back(rig.world.time().unscaledTime);
        }
        std::vector<double> waits;
        // A failure arrives one frame after its request and the wait starts there, so one step is
        // taken off: asked at 0.25, failed at 0.5, asked again at 1.5 gives 1. Quarters are exact
        // in binary, so the doubles compare equal.
        for (std::size_t i = 1; i < askedAt.size(); ++i) waits.push_back(askedAt[i] - askedAt[i - 1] - 0.25);
        // Doubling stops at 60: 32 is followed by 60 and not 64.
        EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60}));
    }
}

TEST_F(AdsTest, ALoadedAdvertStartsTheWaitAgainFromOneSecond) {
    Rig rig;
    rig.sdk().setOutcome(Outcome::Fail);
    rig.ads->InitializeAds();
    rig.frames(4 * 10, 0.25f);  // failures after 0, 1, 2 and 4 s: the next wait would be 8 s
    // Ten seconds have passed and the fourth failure came at 8.25 s, so the retry is due at 16.25
    // s, inside the next eight seconds.
    rig.sdk().setOutcome(Outcome::Succeed);
    rig.frames(4 * 8, 0.25f);  // the retry after 8 s loads
    ASSERT_TRUE(MobAdsNetwork::interstitial->isLoaded());

    rig.sdk().setOutcome(Outcome::Fail);
    rig.ads->LoadInterstitial();
    rig.frames(1, 0.25f);  // answered: failed
    // Taken after the failure, so the difference is the retry alone. Three frames are 0.75 s,
    // still short of 1 s; the fourth completes it. Had the wait kept doubling, none would come
    // this soon.
    const int before = rig.requestCount(Kind::Interstitial);
    rig.frames(3, 0.25f);
    EXPECT_EQ(rig.requestCount(Kind::Interstitial), before);
    rig.frames(1, 0.25f);
    EXPECT_EQ(rig.requestCount(Kind::Interstitial), before + 1);
}

TEST_F(AdsTest, AScreensFreshLoadTakesThePlaceOfAPlannedRetry) {
    Rig rig;
    rig.initialise();
    rig.sdk().setOutcome(Outcome::Fail);
    rig.ads->LoadInterstitial();
    rig.frames(1);  // failed: a retry is planned in 1 s
    rig.sdk().setOutcome(Outcome::Succeed);
    rig.ads->LoadInterstitial();  // the next screen asks meanwhile
    const int before = rig.requestCount(Kind::Interstitial);
    // Three seconds, well past the 1 s of the planned retry, which would have added a request and
    // replaced the loaded advert.
    rig.frames(3 * 60);

    EXPECT_EQ(rig.requestCount(Kind::Interstitial), before);
    EXPECT_TRUE(MobAdsNetwork::interstitial->isLoaded());
}

// --- Event lines ------------------------------------------------------------------------------

TEST_F(AdsTest, EverySdkEventWritesItsLine) {
    // `outcome` is in force before initialisation, so the load lines come from initialise() alone
    // and `act` supplies the rest.
    struct Case {
        const char* line;
        Outcome outcome;
        std::function<void(Rig&)> act;  // after initialisation
    };
    const auto none = [](Rig&) {};
    const auto showInterstitial = [](Rig& r) { r.ads->ShowInterstitial(); };
    const auto closeInterstitial = [](Rig& r) {
        r.ads->ShowInterstitial();
        r.sdk().closeShownInterstitial();
    };
    // One click on the banner raises opened, closed and left-application, so the three banner
    // cases share it.
    const auto tapBanner = [](Rig&) { MobAdsNetwork::bannerView->click(); };
    const auto showRewarded = [](Rig& r) { r.ads->ShowRewardedAd([] {}, [] {}); };
    // The "Ad not ready" case shows the rewarded advert directly, because ShowRewardedAd() stops
    // at its own readiness check and would not reach the SDK's event.
    const Case cases[] = {
        {"HandleAdLoaded event received", Outcome::Succeed, none},
        {"HandleFailedToReceiveAd event received with message: No fill", Outcome::Fail, none},
        {"HandleAdOpened event received", Outcome::Succeed, tapBanner},
        {"HandleAdClosed event received", Outcome::Succeed, tapBanner},
        {"HandleAdLeftApplication event received", Outcome::Succeed, tapBanner},
        {"HandleInterstitialLoaded event received", Outcome::Succeed, none},
        {"HandleInterstitialFailedToLoad event received with message: No fill", Outcome::Fail, none},
        {"HandleInterstitialOpened event received", Outcome::Succeed, showInterstitial},
        {"HandleInterstitialClosed event received", Outcome::Succeed, closeInterstitial},
        {"HandleInterstitialLeftApplication event received", Outcome::Succeed,
         [](Rig& r) {
             r.ads->ShowInterstitial();
             MobAdsNetwork::interstitial->click();
         }},
        {"RewardedAdLoaded event received", Outcome::Succeed, none},
        {"RewardedAdFailedToLoad event received with message: No fill", Outcome::Fail, none},
        {"RewardedAdOpening event received", Outcome::Succeed, showRewarded},
        {"RewardedAdFailedToShow event received with message: Ad not ready", Outcome::Never,
         [](Rig&) { MobAdsNetwork::rewardedAd->show(); }},
        {"RewardedAdClosed event received", Outcome::Succeed,
         [&](Rig& r) {
             showRewarded(r);
             r.sdk().closeShownRewarded(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Rig rig;
        rig.sdk().setOutcome(c.outcome);
        rig.initialise();
        c.act(rig);
        // One occurrence rules out a handler attached twice, and the full-line match below rules
        // out extra text. Failure cases stay at one since the retry is 1 s off.
        EXPECT_EQ(rig.world.log().count(c.line), 1);
        EXPECT_TRUE(rig.logged(c.line));
    }
}

// --- The desktop face -------------------------------------------------------------------------

TEST_F(AdsTest, TheBannerStripShowsAcrossTheTopOnlyWhileTheBannerIsShown) {
    Rig rig;
    rig.world.registerScene(1, [](engine::World&) {});
    rig.ads->showBanner();  // before initialisation there is no banner
    rig.frames(1);
    EXPECT_EQ(rig.world.find("AdBanner"), nullptr);

    rig.initialise();
    const engine::Object* strip = rig.world.find("AdBanner");
    ASSERT_NE(strip, nullptr);
    const engine::Bounds area = strip->getComponent<engine::Image>()->bounds();
    EXPECT_NEAR(area.max.y, 5.0f, 1e-4f);
    EXPECT_GE(area.min.y, 4.0f);
    EXPECT_LE(area.min.x, -7.9f);
    EXPECT_GE(area.max.x, 7.9f);

    rig.ads->HideBanner();
    EXPECT_EQ(rig.world.find("AdBanner"), nullptr);
    rig.world.loadSceneNow(1);
    // The banner outlives the scene load while hidden, so showing it brings the strip back without
    // a new initialisation.
    rig.ads->showBanner();
    EXPECT_NE(rig.world.find("AdBanner"), nullptr);
}

TEST_F(AdsTest, TheInterstitialCardTakesEveryTapUntilItsCloseButton) {
    Rig rig;
    int sceneClicks = 0;
    rig.world.registerScene(1, [&](engine::World& w) {
        engine::Object& b = w.create("SceneButton");
        // Four units square at the origin, right where the {0, 0} taps land once nothing covers
        // it.
        b.addComponent<engine::Image>("Test/Button", engine::Vec2{4, 4});
        auto& button = b.addComponent<engine::Button>();
        button.addListener(button, [&] { ++sceneClicks; });
    });
    rig.world.loadSceneNow(1);
    rig.initialise();
    rig.ads->ShowInterstitial();
    rig.frames(1);
    engine::Object* card = rig.world.find("AdInterstitial");
    ASSERT_NE(card, nullptr);

    rig.tap({0, 0});
    // Loading the scene makes a fresh SceneButton under the card, so the second tap tests a button
    // that is newer than the card.
    rig.world.loadSceneNow(1);    // neither a scene load
    rig.ads->LoadInterstitial();  // nor a fresh interstitial takes the card away
    rig.frames(2);
    rig.tap({0, 0});
    EXPECT_EQ(sceneClicks, 0);
    EXPECT_NE(rig.world.find("AdInterstitial"), nullptr);
    EXPECT_EQ(rig.sdk().counters().interstitialShows, 1);

    engine::Object* close = rig.world.find("AdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_GE(close->getComponent<engine::Image>()->size().x, 1.2f);
    EXPECT_GE(close->getComponent<engine::Image>()->size().y, 1.2f);
    rig.tap(close->position().xy());
    EXPECT_EQ(rig.world.find("AdInterstitial"), nullptr);
    EXPECT_FALSE(rig.sdk().interstitialShowing());
    // The same tap now counts, which shows the earlier zero came from the card and not from a
    // button that could not be hit.
    rig.tap({0, 0});
    EXPECT_EQ(sceneClicks, 1);
}

// Closes through the button a player presses, where other tests call closeShownInterstitial(). The
// reload moves the rotation on, so the second request is for unit-b.
TEST_F(AdsTest, PressingAdCloseRaisesTheClosedEventAndReloads) {
    Rig rig;
    rig.initialise();
    rig.ads->ShowInterstitial();
    rig.frames(1);
    const engine::Object* close = rig.world.find("AdClose");
    ASSERT_NE(close, nullptr);
    rig.tap(close->position().xy());

    EXPECT_TRUE(rig.logged("HandleInterstitialClosed event received"));
    EXPECT_EQ(rig.unitsRequested(Kind::Interstitial), (std::vector<std::string>{"unit-a", "unit-b"}));
}

TEST_F(AdsTest, ScaledTimeStandsStillUnderAShownCardOnlyAfterInitialisation) {
    for (const bool initialised : {false, true}) {
        SCOPED_TRACE(initialised ? "after initialisation" : "before initialisation");
        Rig rig;
        // Either way an interstitial is loaded after the frame below. Without InitializeAds() it
        // can still be shown, but it does not pause the game.
        if (initialised)
            rig.initialise();
        else
            rig.ads->LoadInterstitial();
        rig.frames(1);
        rig.ads->ShowInterstitial();
        ASSERT_TRUE(rig.sdk().interstitialShowing());
        const double before = rig.world.time().time;
        rig.frames(30);
        // Exact comparison holds: a paused frame adds nothing to scaled time, while 30 running
        // frames add half a second.
        EXPECT_EQ(rig.world.time().time == before, initialised);
        EXPECT_EQ(rig.sdk().pausesGame(), initialised);

        rig.sdk().closeShownInterstitial();
        // Read before the next frame, which must already move scaled time on in both cases.
        const double closedAt = rig.world.time().time;
        rig.frames(1);
        EXPECT_GT(rig.world.time().time, closedAt);
        EXPECT_FALSE(rig.sdk().pausesGame());
    }
}

}  // namespace
