// The main menu as the program builds it: the back key's permission, the privacy notice and
// consent, the letters that speak, the exit prompt and the one music player of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "EngineTestSupport.h"
#include "frontend/BgSoundController.h"
#include "frontend/ConcentAndPolicy.h"
#include "frontend/ExitPopUp.h"
#include "frontend/MainMenu.h"
#include "frontend/MobAdsNetwork.h"
#include "frontend/SoundSwitch.h"
#include "platform/AdsSdk.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/BannerView.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/GameSetup.h"

namespace {

// One frame at 60 frames a second. The run helpers, taps and key presses all advance the world by
// this same step, so every time in these tests comes down to whole frames.
constexpr float kDt = 1.0f / 60.0f;
// Seconds to wait before the main page can be used. The buttons are still hidden at 3.4 s and
// present at 3.55 s, so 3.6 s lies just past their appearance.
constexpr float kButtonsShown = 3.6f;

// Shared fixture of the menu tests. Its members are public because the actions in the ExitCase
// table are lambdas written outside the class, which reach the menu, the notice and the exit
// prompt through it.
class MainMenuScreen : public ::testing::Test {
public:
    engine::World world{3};

    // ExitIsOk is static and outlives the world, which is new for each test. Without the reset, a
    // test would start with whatever permission the previous one left behind.
    void SetUp() override {
        game::prepare(world);
        MainMenu::ExitIsOk = false;  // as the run starts
    }

    // Passing false writes nothing; it relies on the store of a new world having no "Privacy"
    // entry. A key set earlier in the same test stays set.
    void open(bool privacyConfirmed) {
        if (privacyConfirmed) world.prefs().setInt("Privacy", 1);
        world.loadSceneNow(0);
    }

    // Turns seconds into a whole number of frames, rounding to the nearest. For 0.1 s that is 6.5
    // cut to 6 frames; without the added half, a quotient a hair under 6 would be cut to 5.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) world.step(kDt);
    }
    /// Runs until `seconds` of game time have passed since the menu opened.
    void runUntil(double seconds) {
        while (world.time().time + kDt * 0.5 < seconds) world.step(kDt);
    }

    void tap(const std::string& name) { enginetest::tapNamed(world, name, kDt); }
    // The key is only queued here; the step that follows is the frame in which the menu gets to
    // see it.
    void backKey() {
        world.input().queueBackKey();
        world.step(kDt);
    }

    // True for active objects only: find passes over hidden ones, so a hidden object and an absent
    // one both count as not shown. findAny is the call that reaches a hidden object.
    bool shown(const char* name) { return world.find(name) != nullptr; }
    // This accessor and the two below dereference the result unchecked, so the menu scene must be
    // loaded first. Fetch them again after each load rather than keeping the reference.
    MainMenu& menu() { return *world.findComponent<MainMenu>(); }
    ConcentAndPolicy& policy() { return *world.findComponent<ConcentAndPolicy>(); }
    ExitPopUp& exitPrompt() { return *world.findComponent<ExitPopUp>(); }
};

struct ExitCase {
    const char* event;
    bool privacyConfirmed;
    // Left empty in the rows where opening the menu is itself the event; the test then skips the
    // call.
    std::function<void(MainMenuScreen&)> act;
    bool exitIsOk;
};

class ExitPermission : public MainMenuScreen, public ::testing::WithParamInterface<ExitCase> {};

// The permission is read straight after the event, before any frame runs, so the event itself must
// set it. The back key is tried afterwards, once the main buttons are up, to show that the flag
// and the behaviour agree.
TEST_P(ExitPermission, FollowsEveryEvent) {
    const ExitCase& c = GetParam();
    open(c.privacyConfirmed);
    if (c.act) c.act(*this);
    EXPECT_EQ(MainMenu::ExitIsOk, c.exitIsOk) << c.event;
    // The back key does exactly what the permission says.
    run(kButtonsShown);
    backKey();
    EXPECT_EQ(shown("ExitPopBg"), c.exitIsOk) << c.event;
}

// Each row with an action starts from the opposite permission, so the change is visible.
// PrivacyBtn, for example, opens with the notice confirmed, which gives true, and must end at
// false; NoButton opens unconfirmed, at false, and must end at true.
INSTANTIATE_TEST_SUITE_P(
    Events, ExitPermission,
    ::testing::Values(
        ExitCase{"start, notice confirmed before", true, {}, true},
        ExitCase{"start, notice never confirmed", false, {}, false},
        ExitCase{"PrivacyBtn", true, [](MainMenuScreen& t) { t.menu().PrivacyBtn(); }, false},
        ExitCase{"ShowPrivacy", true, [](MainMenuScreen& t) { t.policy().ShowPrivacy(); }, false},
        ExitCase{"PrivacyOkBtn", false, [](MainMenuScreen& t) { t.menu().PrivacyOkBtn(); }, true},
        ExitCase{"PrivacyOkay", false, [](MainMenuScreen& t) { t.policy().PrivacyOkay(); }, true},
        ExitCase{"NoButton", false, [](MainMenuScreen& t) { t.exitPrompt().NoButton(); }, true}));

struct StartCase {
    const char* what;
    bool privacyConfirmed;
    bool adsStartedBefore;
    bool boxShown;
    bool exitIsOk;
    int initialisations;  // asked of the advert service, in all
    bool bannerShown;
};

class MenuStart : public MainMenuScreen, public ::testing::WithParamInterface<StartCase> {};

// Covers both orders of events: the menu opening before the advert service has started, and the
// menu opening when the service is already running.
TEST_P(MenuStart, DecidesTheNoticeAndTheAdverts) {
    const StartCase& c = GetParam();
    ASSERT_TRUE(MobAdsNetwork::instance);
    if (c.adsStartedBefore) {
        // Initialisation is not complete when the call returns; the short run gives it the frames
        // to finish before the flag is checked.
        MobAdsNetwork::instance->InitializeAds();
        run(0.1f);
        ASSERT_TRUE(MobAdsNetwork::instance->initialized);
        // Puts away a banner left by the start above, so that one seen later must have been
        // brought up by opening the menu.
        MobAdsNetwork::instance->HideBanner();
    }
    open(c.privacyConfirmed);
    run(0.1f);
    EXPECT_FLOAT_EQ(world.mainCamera()->aspect(), 1.5f) << c.what;
    EXPECT_EQ(shown("PrivacyBox"), c.boxShown) << c.what;
    EXPECT_EQ(MainMenu::ExitIsOk, c.exitIsOk) << c.what;
    EXPECT_EQ(world.ads().counters().initialisations, c.initialisations) << c.what;
    // The view is tested before it is asked, so a banner that does not exist counts as not shown.
    const bool bannerShown = MobAdsNetwork::bannerView && MobAdsNetwork::bannerView->visible();
    EXPECT_EQ(bannerShown, c.bannerShown) << c.what;
}

// The count of initialisations includes the one the test makes itself. In both "adverts running"
// rows the 1 is that call, so the menu must add none; in "confirmed before" the 1 is the menu's
// own.
INSTANTIATE_TEST_SUITE_P(Privacy, MenuStart,
                         ::testing::Values(StartCase{"first start", false, false, true, false, 0, false},
                                           StartCase{"confirmed before", true, false, false, true, 1, true},
                                           StartCase{"adverts running", true, true, false, true, 1, true},
                                           StartCase{"adverts running, notice not confirmed", false, true,
                                                     true, false, 1, false}));

// Whatever is stored, absent, refused or granted, opening the menu must leave consent at 1.
// Declining then writes 0, which holds for the visit but not past the next opening.
TEST_F(MainMenuScreen, ConsentIsGrantedAgainAtEveryStart) {
    struct Case {
        int stored;  // -1: absent
    } cases[] = {{-1}, {0}, {1}};
    for (const Case& c : cases) {
        if (c.stored >= 0) world.prefs().setInt("ConsentSet", c.stored);
        world.loadSceneNow(0);
        // The fallback of -1 keeps a missing key apart from a stored 0, which a default of 0 would
        // hide.
        EXPECT_EQ(world.prefs().getInt("ConsentSet", -1), 1) << c.stored;
        policy().Decline();
        EXPECT_EQ(world.prefs().getInt("ConsentSet", -1), 0);
        world.loadSceneNow(1);
    }
}

// Two handlers close the notice. PrivacyOkBtn on the menu hides the box and stores nothing, while
// a tap on the PrivacyOkay button also writes "Privacy", and that entry keeps the box closed at
// the next load.
TEST_F(MainMenuScreen, OnlyTheNoticesOwnOkRecordsThePrivacyConfirmation) {
    open(false);
    EXPECT_TRUE(shown("PrivacyBox"));
    menu().PrivacyOkBtn();
    EXPECT_FALSE(shown("PrivacyBox"));
    EXPECT_FALSE(world.prefs().hasKey("Privacy"));
    menu().PrivacyBtn();
    tap("PrivacyOkay");
    EXPECT_FALSE(shown("PrivacyBox"));
    EXPECT_EQ(world.prefs().getInt("Privacy"), 1);
    world.loadSceneNow(0);
    EXPECT_FALSE(shown("PrivacyBox"));
}

TEST_F(MainMenuScreen, FirstStartNoticeShieldsTheMainButtons) {
    open(false);
    run(kButtonsShown);
    // The buttons must be up already; otherwise no tap could reach them and the checks below would
    // prove nothing.
    ASSERT_TRUE(shown("Play"));
    // Nowhere on a main button does a tap reach it past the notice.
    for (const char* name : {"Play", "Rate", "ShowPrivacy"}) {
        const engine::Bounds b = world.find(name)->getComponent<engine::Image>()->bounds();
        // Samples a grid of 25 points per button, at 0.02, 0.26, 0.50, 0.74 and 0.98 of its width
        // and height, so the edges are tested without stepping outside.
        for (int i = 0; i <= 4; ++i) {
            for (int j = 0; j <= 4; ++j) {
                const engine::Vec2 p{b.min.x + (b.max.x - b.min.x) * (0.02f + 0.24f * i),
                                     b.min.y + (b.max.y - b.min.y) * (0.02f + 0.24f * j)};
                // The hit may be a child of the button, such as a label, so the walk goes up
                // through the parents; the button's name anywhere in that chain means the tap got
                // through.
                for (const engine::Object* o = world.uiHit(p); o; o = o->parent())
                    EXPECT_NE(o->name(), name) << "reached at " << p.x << ", " << p.y;
            }
        }
    }
    // The play button's lower edge, below the notice's card: the page stays put.
    const engine::Bounds play = world.find("Play")->getComponent<engine::Image>()->bounds();
    // A real press at a chosen point, 0.05 above the button's lower edge. Press and release go
    // into separate frames. Had it reached Play, the scene index would have become 1.
    world.input().queuePointerDown(world.worldToScreen({play.center().x, play.min.y + 0.05f, 0}));
    world.step(kDt);
    world.input().queuePointerUp();
    world.step(kDt);
    EXPECT_EQ(world.sceneIndex(), 0);
    EXPECT_TRUE(shown("PrivacyBox"));
}

struct ConsentCase {
    const char* button;
    int stored;
    bool personalised;  // what the advert service is started with
};

class ConsentChoice : public MainMenuScreen, public ::testing::WithParamInterface<ConsentCase> {};

// With the notice unconfirmed, the menu does not start the advert service, so the choice made in
// the panel is what starts it and sets the consent it starts with.
TEST_P(ConsentChoice, OnTheFirstStartDecidesTheAdvertsFromThenOn) {
    const ConsentCase& c = GetParam();
    open(false);
    tap("ConsentBtn");
    ASSERT_TRUE(shown("consentPanel"));
    tap(c.button);
    EXPECT_FALSE(shown("consentPanel")) << c.button;
    EXPECT_EQ(world.prefs().getInt("ConsentSet", -1), c.stored) << c.button;
    run(0.1f);
    EXPECT_EQ(world.ads().counters().initialisations, 1) << c.button;
    EXPECT_EQ(world.ads().mediationConsent(), c.personalised) << c.button;
    // The loop below passes trivially on an empty list, so at least one request has to exist
    // first.
    ASSERT_FALSE(world.ads().requests().empty());
    // "npa" marks a request for non-personalised adverts. It must be present exactly when consent
    // was declined: Decline gives a count of 1 and personalised false, Accept a count of 0 and
    // personalised true.
    for (const auto& request : world.ads().requests())
        EXPECT_EQ(request.request.extras.count("npa") == 1, !c.personalised) << c.button;
    // Still the notice's own OK that records the confirmation; the service is not started twice.
    tap("PrivacyOkay");
    EXPECT_EQ(world.prefs().getInt("Privacy"), 1);
    run(0.1f);
    EXPECT_EQ(world.ads().counters().initialisations, 1) << c.button;
}

INSTANTIATE_TEST_SUITE_P(Panel, ConsentChoice,
                         ::testing::Values(ConsentCase{"Accept", 1, true}, ConsentCase{"Decline", 0, false}));

// One tap on a title letter. The log line and the voice are expected separately, because a letter
// can be reported without a sound to play.
struct LetterCase {
    const char* what;
    double at;              // seconds after the menu opened
    const char* letter;     // the tile tapped
    const char* renamedTo;  // nullptr: keeps its name
    const char* removedVoice;
    const char* line;   // the diagnostic line expected, nullptr: none
    const char* voice;  // the sound expected, nullptr: none
};

class LetterTaps : public MainMenuScreen, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(LetterTaps, SayTheLetterOnceTheTitleHasLanded) {
    const LetterCase& c = GetParam();
    open(true);
    // Looked up before the renaming, since the old name would no longer find it. The reference
    // stays good afterwards.
    engine::Object& tile = *world.find(c.letter);
    if (c.renamedTo) tile.setName(c.renamedTo);
    if (c.removedVoice) world.destroyImmediate(*world.find(c.removedVoice));
    runUntil(c.at);
    // Measured only now, because the tiles fall with the title; a centre taken at the opening
    // would miss them.
    const engine::Vec2 centre = tile.getComponent<engine::SpriteRenderer>()->bounds().center();
    world.input().queuePointerDown(world.worldToScreen({centre.x, centre.y, 0}));
    world.step(kDt);
    world.input().queuePointerUp();
    world.step(kDt);
    // Counts the lines of any letter, so a second tile answering the same tap fails the test as
    // well.
    EXPECT_EQ(world.log().count("Letter "), c.line ? 1 : 0) << c.what;
    if (c.line) {
        EXPECT_EQ(world.log().count(c.line), 1) << c.what;
    }
    EXPECT_EQ(world.log().count("sound: Sound_"), c.voice ? 1 : 0) << c.what;
    if (c.voice) {
        EXPECT_EQ(world.log().count(c.voice), 1) << c.what;
    }
}

// The times 1.4 and 1.6 lie on either side of the landing at 1.5 s. The L3 row removes the sound
// object, so the line is still logged but nothing plays.
INSTANTIATE_TEST_SUITE_P(
    Title, LetterTaps,
    ::testing::Values(
        LetterCase{"before the letters take taps", 1.4, "S1", nullptr, nullptr, nullptr, nullptr},
        LetterCase{"after", 1.6, "S1", nullptr, nullptr, "Letter S", "sound: Sound_S (Sound_S)"},
        LetterCase{"second A", 1.6, "A7", nullptr, nullptr, "Letter A", "sound: Sound_A (Sound_A)"},
        LetterCase{"no voice for it", 1.6, "L3", nullptr, "Sound_L", "Letter L", nullptr},
        LetterCase{"nameless", 1.6, "D5", "", nullptr, nullptr, nullptr}));

// Follows the two words through the fall, the landing and the pulse after it. The landing is
// bracketed: neither word is in its second state at 1.45 s and both are at 1.55 s, three frames
// either side of 1.5 s.
TEST_F(MainMenuScreen, TitleLandsAtOneAndAHalfSecondsThenPulsesCrossWired) {
    open(true);
    // Each word goes on with the state named after the other one. Do not straighten these pairs:
    // the test holds the animators to exactly this crossing.
    struct Word {
        const char* name;
        const char* second;  // the state its landing event goes on with
    } words[] = {{"SaladText", "BarText2Anim"}, {"BarText", "SaladText2Anim"}};
    auto word = [&](const Word& w) -> engine::Object& { return *world.find(w.name); };
    auto state = [&](const Word& w) { return word(w).getComponent<engine::Animator>()->currentState(); };

    runUntil(0.45);
    for (const Word& w : words) EXPECT_GT(word(w).position().y, 5.0f) << w.name << " waits above the screen";
    auto bounds = [&](const char* letter) {
        return world.find(letter)->getComponent<engine::SpriteRenderer>()->bounds();
    };
    // Checked on every frame of the fall, as an overlap could come and go between two single
    // samples. SaladText is the upper word, so the bottom of its S must stay above the top of the
    // B below.
    while (world.time().time < 1.45) {
        world.step(kDt);
        EXPECT_GT(bounds("S1").min.y, bounds("B6").max.y)
            << "the falling words overlap at " << world.time().time;
    }
    for (const Word& w : words) EXPECT_NE(state(w), w.second) << w.name;
    runUntil(1.55);
    float landed[2];
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(state(words[i]), words[i].second) << words[i].name;
        landed[i] = word(words[i]).position().y;
    }
    // Every letter lands below the advert strip.
    for (engine::Object* letter : world.findAllWithTag("Alphabets"))
        EXPECT_LT(letter->getComponent<engine::SpriteRenderer>()->bounds().max.y, 4.1f) << letter->name();
    // The pulse is gentle: the letters of a word never touch.
    float widest = 1.0f, narrowestGap = 1.0f;
    // Two hundred frames are about 3.3 s of pulsing. Keeping the extremes over all of them catches
    // the largest scale and the tightest gap without knowing when the peak comes.
    for (int i = 0; i < 200; ++i) {
        world.step(kDt);
        widest = std::max(widest, world.find("SaladText")->localScale().x);
        narrowestGap = std::min(narrowestGap, bounds("A2").min.x - bounds("S1").max.x);
    }
    // The lower bound proves that the word pulses at all; without it, a title standing still would
    // pass the two gentler limits below.
    EXPECT_GT(widest, 1.01f);
    EXPECT_LT(widest, 1.1f);
    EXPECT_GT(narrowestGap, 0.05f);
    for (int i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(word(words[i]).position().y, landed[i]) << "the pulse stays in place";
}

// The tap at 1.0 s falls in the middle of the intro. It must neither bring the buttons forward nor
// hold them back, which the checks at 3.4 s and 3.55 s pin down.
TEST_F(MainMenuScreen, MainButtonsAppearAfterTheIntroEvenWhenTappedAround) {
    open(true);
    runUntil(1.0);
    tap("S1");
    runUntil(3.4);
    EXPECT_FALSE(shown("Play"));
    runUntil(3.55);
    EXPECT_TRUE(shown("Play"));
    EXPECT_TRUE(shown("Rate"));
    EXPECT_TRUE(shown("ShowPrivacy"));
}

TEST_F(MainMenuScreen, MainPageButtons) {
    // The identifier ends up in the store address that Rate opens, so it has to be in place before
    // that tap.
    world.system().setAppIdentifier("org.example.salad");
    open(true);
    run(kButtonsShown);
    tap("Rate");
    EXPECT_EQ(world.log().count("open URL market://details?id=org.example.salad"), 1);
    auto bannerShown = [] { return MobAdsNetwork::bannerView && MobAdsNetwork::bannerView->visible(); };
    // The banner must be up at this point, or finding it gone under the notice would say nothing.
    ASSERT_TRUE(bannerShown());
    tap("ShowPrivacy");
    EXPECT_TRUE(shown("PrivacyBox"));
    EXPECT_FALSE(MainMenu::ExitIsOk);
    EXPECT_FALSE(bannerShown()) << "the notice is read without an advert over it";
    tap("ConsentBtn");
    EXPECT_TRUE(shown("consentPanel"));
    tap("Accept");
    EXPECT_FALSE(shown("consentPanel"));
    EXPECT_EQ(world.prefs().getInt("ConsentSet"), 1);
    tap("PrivacyOkay");
    EXPECT_TRUE(bannerShown());
    tap("Play");
    EXPECT_EQ(world.sceneIndex(), 1);
}

// The log line is the measure here: a second key press with the prompt open leaves its count at 1,
// and the press after NoButton raises it to 2, showing that the key works again.
TEST_F(MainMenuScreen, BackKeyAgainWithThePromptOpenDoesNothingMore) {
    open(true);
    run(kButtonsShown);
    backKey();
    EXPECT_EQ(world.log().count("Exit Button Pressed"), 1);
    EXPECT_TRUE(shown("ExitPopBg"));
    EXPECT_TRUE(shown("blackTexture"));
    EXPECT_FALSE(shown("Play"));
    EXPECT_FALSE(shown("Rate"));
    EXPECT_FALSE(shown("ShowPrivacy"));
    backKey();
    EXPECT_EQ(world.log().count("Exit Button Pressed"), 1);

    tap("NoButton");
    EXPECT_FALSE(shown("ExitPopBg"));
    EXPECT_FALSE(shown("blackTexture"));
    EXPECT_TRUE(shown("Play"));
    EXPECT_EQ(world.log().count("sound: ButtonSound (ButtonClick)"), 1);
    backKey();
    EXPECT_EQ(world.log().count("Exit Button Pressed"), 2);
    tap("YesButton");
    EXPECT_TRUE(world.system().quitRequested());
    EXPECT_EQ(world.log().count("sound: ButtonSound (ButtonClick)"), 2);
}

// Opening the notice through PrivacyBtn would also withdraw the exit permission, and the back key
// would then do nothing. Switching the box on directly gives the open notice and the allowed key
// together.
TEST_F(MainMenuScreen, PromptClosesThePrivacyNotice) {
    open(true);
    run(kButtonsShown);
    // The notice left open with the back key allowed: the prompt takes its place.
    world.findAny("PrivacyBox")->setActive(true);
    backKey();
    EXPECT_TRUE(shown("ExitPopBg"));
    EXPECT_FALSE(shown("PrivacyBox"));
}

// Clears one of the prompt's three button references per round. With Rate cleared, opening the
// prompt hides Play and ShowPrivacy but leaves Rate; the test then hides Rate by hand, and
// NoButton must bring back the other two and not Rate.
TEST_F(MainMenuScreen, NoButtonRestoresOnlyTheMainPageButtonsItHas) {
    const char* buttons[] = {"Play", "Rate", "ShowPrivacy"};
    world.prefs().setInt("Privacy", 1);
    for (int unset = 0; unset < 3; ++unset) {
        const std::string missing = buttons[unset];
        world.loadSceneNow(0);
        // Fetched after each load, because the references to be cleared belong to the prompt of
        // the scene just opened.
        ExitPopUp& prompt = exitPrompt();
        // Must keep the order of the names in buttons, since the same index picks the field to
        // clear and the name expected to differ.
        engine::Ref<engine::Object>* fields[] = {&prompt.playOfMainPage, &prompt.rateOfMainPage,
                                                 &prompt.PrivacyOfMainPage};
        fields[unset]->reset();
        run(kButtonsShown);
        backKey();
        ASSERT_TRUE(shown("ExitPopBg"));
        for (const char* name : buttons) EXPECT_EQ(shown(name), name == missing) << missing << ": " << name;
        // Whatever becomes of the unset button, the prompt leaves it alone.
        world.find(missing)->setActive(false);
        prompt.NoButton();
        for (const char* name : buttons) EXPECT_EQ(shown(name), name != missing) << missing << ": " << name;
        EXPECT_TRUE(MainMenu::ExitIsOk);
    }
}

// The music player exists before any scene is loaded. Three trips between the menu and the level
// selection must neither add a second player or facade nor replace the first player.
TEST_F(MainMenuScreen, VisitsKeepOneFacadeAndOneMusicPlayer) {
    engine::Object* music = world.find("BgSoundController");
    ASSERT_NE(music, nullptr);
    for (int visit = 0; visit < 3; ++visit) {
        world.loadSceneNow(0);
        run(0.1f);
        world.loadSceneNow(1);
        run(0.1f);
    }
    world.loadSceneNow(0);
    run(0.1f);
    int players = 0, facades = 0;
    world.visit([&](engine::Object& o) {
        players += o.name() == "BgSoundController";
        facades += o.name() == "MobAdsNetwork";
    });
    EXPECT_EQ(players, 1);
    EXPECT_EQ(facades, 1);
    EXPECT_EQ(BgSoundController::instance.get(), music);
    EXPECT_TRUE(MobAdsNetwork::instance);
    // Only the kept player ever started the music.
    EXPECT_EQ(world.log().count("sound: BgSoundController"), 1);
}

struct StripCase {
    int scene;
    float settle;  // seconds until everything tappable is in place
};

class AdvertStrip : public MainMenuScreen, public ::testing::WithParamInterface<StripCase> {};

// Nothing that reacts to a finger may reach above a height of 4.1, the same limit the title
// letters are held to when they land.
TEST_P(AdvertStrip, HasNothingTappableBeneathIt) {
    const StripCase& c = GetParam();
    world.loadSceneNow(c.scene);
    run(c.settle);
    int checked = 0;
    world.visit([&](engine::Object& o) {
        // Climbs to the topmost parent, because the persistent mark is read from the root;
        // everything hanging under a persistent root is left out.
        const engine::Object* root = &o;
        while (root->parent()) root = root->parent();
        if (root->persistent()) return;  // the adverts' own face
        // Hidden panels included: their buttons come up where they were built.
        if (o.getComponent<engine::Button>()) {
            ++checked;
            EXPECT_LE(o.getComponent<engine::Image>()->bounds().max.y, 4.1f) << o.name();
        }
        // Tappable things without a Button, like the title letters, carry a collider and are
        // measured by their sprite instead of an image.
        if (o.getComponent<engine::Collider2D>()) {
            ++checked;
            EXPECT_LE(o.getComponent<engine::SpriteRenderer>()->bounds().max.y, 4.1f) << o.name();
        }
    });
    // Guards against a pass on an empty scene, where no object would have been compared at all.
    EXPECT_GT(checked, 0);
}

// The menu gets 5 s, well past its buttons at 3.55 s and the title's landing. The level selection
// gets 2 s, enough for its buttons to pop in to full size.
INSTANTIATE_TEST_SUITE_P(FrontEnd, AdvertStrip, ::testing::Values(StripCase{0, 5.0f}, StripCase{1, 2.0f}));

/// What the speakers are told: the volume they play at and the loops (music) started.
struct Speakers : engine::AudioBackend {
    // Starts at a value that is no real volume, so a test can tell "never told" from silence,
    // which is 0.
    float volume = -1.0f;
    int loops = 0;
    // One-shot sounds such as button clicks are ignored; only looping ones are counted, which is
    // how the music is recognised.
    void play(const std::string&, float, bool loop, const void*, engine::Bus) override { loops += loop ? 1 : 0; }
    void stop(const void*) override {}
    void setMasterVolume(float v) override { volume = v; }
    void setMusicGain(float) override {}
    float length(const std::string&) const override { return -1.0f; }
};

/// One run of the program on a store file: the world, its speakers, the menu open.
struct StartedGame {
    engine::World world{3};
    Speakers speakers;
    // The order matters. The store and the speakers are attached before the game is prepared, so
    // that the saved switch is there to be read and the start of the music reaches the counter.
    explicit StartedGame(const std::filesystem::path& store) {
        world.setPrefs(engine::Prefs(store, &world.log()));
        world.prefs().setInt("Privacy", 1);  // no notice over the menu
        world.audio().setBackend(&speakers);
        game::prepare(world);
        world.loadSceneNow(0);
        world.step(kDt);
    }
    // Members are destroyed in reverse order, so speakers goes before world. Detaching it first
    // keeps the audio from holding a pointer to a backend that no longer exists.
    ~StartedGame() { world.audio().setBackend(nullptr); }
    std::string picture() { return world.findAny("SoundBtn")->getComponent<engine::Image>()->sprite(); }
};

TEST(SoundButton, OffSilencesTheMusicOverPausesAndSurvivesARestart) {
    // The process id in the name keeps test processes running at the same time from sharing one
    // store.
    const auto store = std::filesystem::temp_directory_path() /
                       ("saladbar-sound-" + std::to_string(::getpid()) + ".prefs");
    // A file left by an earlier process with the same id could start the first game with the sound
    // already off.
    std::filesystem::remove(store);
    {
        StartedGame first(store);
        EXPECT_EQ(first.speakers.volume, 1.0f);
        EXPECT_EQ(first.picture(), SoundSwitch::onPicture);
        ASSERT_TRUE(enginetest::tapNamed(first.world, "SoundBtn", kDt));
        EXPECT_EQ(first.speakers.volume, 0.0f);
        EXPECT_EQ(first.picture(), SoundSwitch::offPicture);
        // A shift paused and resumed sets the master volume: the player's switch still holds.
        first.world.audio().setMasterVolume(0.0f);
        // The game asks for full volume here, yet the speakers must still be at 0: the switch is
        // applied on top of the master volume, not overwritten by it.
        first.world.audio().setMasterVolume(1.0f);
        EXPECT_EQ(first.speakers.volume, 0.0f);
    }
    {
        // The first game is gone by now, so the file is all that links the two; the silence found
        // here must come from the store.
        StartedGame next(store);
        EXPECT_GE(next.speakers.loops, 1) << "the music starts, unheard";
        EXPECT_EQ(next.speakers.volume, 0.0f);
        EXPECT_EQ(next.picture(), SoundSwitch::offPicture);
        ASSERT_TRUE(enginetest::tapNamed(next.world, "SoundBtn", kDt));
        EXPECT_EQ(next.speakers.volume, 1.0f);
        // Turning the sound on again stores 0 rather than removing the key; a missing key would
        // come back as -1.
        EXPECT_EQ(next.world.prefs().getInt(SoundSwitch::key, -1), 0);
    }
    std::filesystem::remove(store);
}

}  // namespace
