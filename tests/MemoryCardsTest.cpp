// The memory card game as the program builds it (scene 3, reached by choosing level 3): turning
// cards, pairs and misses with their timing, the timer bar against the last pair, the result panel
// the three mini games share, and the deck's shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "MiniGameFixture.h"
#include "minigames/MiniGame1.h"
#include "minigames/MiniGameResult.h"
#include "platform/Animator.h"
#include "platform/BoxCollider2D.h"
#include "platform/Button.h"
#include "platform/Collider2D.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {

// Card i is the scene object named i, with its cover in CardTop followed by i; the helpers reach
// both by name, and the same index selects the face in GamePuzzle.
class MemoryCards : public MiniGameFixture<MiniGame1> {
protected:
    MemoryCards() : MiniGameFixture(11, 3, 3) {}

    void tapCard(int index) { tapAt(world.find(std::to_string(index))->position().xy()); }
    /// Pointer down on a card in the next frame; the release is queued for the frame after.
    void pressCard(int index) {
        // Unlike tapCard, which spends two frames, this spends one, so a caller can count frames
        // from the press; the release is taken with the caller's next step.
        world.input().queuePointerDown(world.worldToScreen(world.find(std::to_string(index))->position()));
        frames(1);
        world.input().queuePointerUp();
    }
    /// Past the intro: the panel shows after 0.5 s and its button starts the game.
    void begin() {
        pressContinue();
        ASSERT_TRUE(game->GameStart);
    }

    std::string face(int card) const { return std::string(engine::resourceName(game->GamePuzzle[card])); }
    int partner(int card) const {
        for (int j = 0; j < MiniGame1::kCards; ++j)
            if (j != card && face(j) == face(card)) return j;
        return -1;
    }
    int stranger(int card) const {
        for (int j = 0; j < MiniGame1::kCards; ++j)
            if (face(j) != face(card)) return j;
        return -1;
    }
    /// Every card pair by pair, each index once.
    std::vector<std::pair<int, int>> pairs() const {
        // Needs each face on two cards, because partner's result indexes taken unchecked. 18 cards
        // give 9 pairs, the lower index first.
        std::vector<std::pair<int, int>> out;
        std::vector<bool> taken(MiniGame1::kCards, false);
        for (int i = 0; i < MiniGame1::kCards; ++i) {
            if (taken[i]) continue;
            const int j = partner(i);
            taken[i] = taken[j] = true;
            out.emplace_back(i, j);
        }
        return out;
    }
    /// Finds one pair and waits until taps are taken again.
    void findPair(std::pair<int, int> pair) {
        // The second press is frame 0 and its release frame 1, so the 24 frames that follow end
        // with frame 25, past frame 24 where a match stops refusing taps.
        tapCard(pair.first);
        tapCard(pair.second);
        frames(24);
    }

    bool tappable(int card) const {
        return world.find(std::to_string(card))->getComponent<engine::Collider2D>()->enabled();
    }
    engine::Animator& cover(int card) const {
        return *world.find("CardTop" + std::to_string(card))->getComponent<engine::Animator>();
    }
    /// Sounds played by the source `name`; `played("Task")` counts every "Task" source.
    int sounds(const std::string& name) { return world.log().count("sound: " + name + " ("); }
    std::string nextPicture() const { return world.find("NextBtn")->getComponent<engine::Image>()->sprite(); }

    /// The fill that the next frame's timer step turns into exactly `wanted`.
    static float fillBefore(float wanted) {
        // One frame's share of the bar, about 0.000167, which fills it in 6000 frames or 100
        // seconds.
        const float step = kDt * 0.01f;
        // Rounding can make wanted - step + step miss wanted by a float, so x is nudged up until
        // the sum is not below it and then down until it is not above. For 0.9999 x starts near
        // 0.999733; both lie between 0.5 and 1, where floats are evenly spaced, so the sum moves
        // one float at a time and cannot jump over wanted.
        float x = wanted - step;
        while (x + step < wanted) x = std::nextafter(x, 2.0f);
        while (x + step > wanted) x = std::nextafter(x, -1.0f);
        return x;
    }
};

TEST_F(MemoryCards, DeckHoldsTheFirstNineFacesTwiceAndNothingIsTurned) {
    ASSERT_EQ(game->GamePuzzle.size(), 18u);
    EXPECT_EQ(game->gameGuesses, 9);
    for (int f = 0; f < 9; ++f)
        EXPECT_EQ(std::count(game->GamePuzzle.begin(), game->GamePuzzle.end(), game->Puzzles[f]), 2)
            << engine::resourceName(game->Puzzles[f]);
    for (int i = 0; i < MiniGame1::kCards; ++i) {
        const auto it = std::find(game->Puzzles.begin(), game->Puzzles.end(), game->GamePuzzle[i]);
        EXPECT_LT(it - game->Puzzles.begin(), 9) << "card " << i << " shows " << face(i);
        EXPECT_NE(partner(i), -1) << "card " << i;
        EXPECT_TRUE(tappable(i));
        EXPECT_FALSE(cover(i).enabled());
    }
    EXPECT_FALSE(game->Target->activeSelf());
    EXPECT_FALSE(game->Final->activeSelf());
    EXPECT_EQ(bar().fillAmount(), 0.0f);
}

TEST_F(MemoryCards, TapsBeforeTheContinueButtonTurnNothing) {
    // The panel is due after 30 frames; the 31st makes sure it shows, and its button stays
    // untapped.
    frames(31);
    tapCard(0);
    EXPECT_FALSE(game->FirstGuess);
    EXPECT_EQ(sounds("item1C"), 0);
    EXPECT_EQ(bar().fillAmount(), 0.0f);
}

// The second card's tap goes down in frame 0; everything after is counted from there.
struct Attempt {
    const char* name;
    bool match;
    int decidedAt;  ///< frame the pair is judged in
    int freeAt;     ///< frame after which a new first card is taken
};

using enginetest::PrintTo;

// MemoryCards already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MemoryAttempts : public MemoryCards, public ::testing::WithParamInterface<Attempt> {};

TEST_P(MemoryAttempts, JudgesThePairAndTakesTapsAgainOnTime) {
    const Attempt& a = GetParam();
    begin();
    const int first = 0;
    const int second = a.match ? partner(first) : stranger(first);
    int other = 1;
    while (other == first || other == second) ++other;
    tapCard(first);
    pressCard(second);  // frame 0
    EXPECT_EQ(cover(second).currentState(), "CardAnim");
    EXPECT_TRUE(cover(second).enabled());
    EXPECT_FALSE(tappable(first));
    EXPECT_FALSE(tappable(second));
    EXPECT_EQ(world.find(std::to_string(second))->getComponent<engine::SpriteRenderer>()->sprite(),
              game->GamePuzzle[second]);
    EXPECT_EQ(sounds("item1C"), 2);

    // Runs up to the frame before the verdict: frames 1 to 17 for a match, and the single step
    // below is frame 18.
    frames(a.decidedAt - 1);
    EXPECT_EQ(sounds("SameMatchSound") + sounds("Vibr"), 0) << "judged early";
    EXPECT_FALSE(tappable(first));
    frames(1);
    EXPECT_EQ(sounds("SameMatchSound"), a.match ? 1 : 0);
    EXPECT_EQ(sounds("Vibr"), a.match ? 0 : 1);
    EXPECT_EQ(world.log().count("vibrate"), a.match ? 0 : 1);
    for (int card : {first, second}) {
        EXPECT_EQ(cover(card).currentState(), a.match ? "CardAnim" : "CardCloseAnim") << card;
        // A miss makes the cards tappable at the verdict, though the next attempt opens only after
        // freeAt; a matched pair stays off.
        EXPECT_EQ(tappable(card), !a.match) << card;
    }

    // For a match 24 - 18 - 1 = 5 frames, 19 to 23, so the press falls in frame 24 and is refused.
    // Frame 25 takes its release, and the press in frame 26 counts as a new first card.
    frames(a.freeAt - a.decidedAt - 1);
    pressCard(other);  // the last frame of the attempt: still refused
    frames(1);
    EXPECT_FALSE(cover(other).enabled());
    EXPECT_FALSE(game->FirstGuess);
    pressCard(other);
    EXPECT_TRUE(game->FirstGuess);
    EXPECT_EQ(game->FirstGuessIndex, other);
    EXPECT_EQ(game->CountCorrectGesses, a.match ? 1 : 0);
}

// At 60 frames a second a match is judged 0.3 s after the second press and a miss after 0.2 s;
// both keep taps shut for 0.1 s more.
INSTANTIATE_TEST_SUITE_P(Pairs, MemoryAttempts,
                         ::testing::Values(Attempt{"match", true, 18, 24},
                                           Attempt{"mismatch", false, 12, 18}),
                         enginetest::rowName);

TEST_F(MemoryCards, TheSameCardCannotBeTheSecondOne) {
    begin();
    tapCard(4);
    // The first tap switched the card's collider off, so this one finds nothing to turn.
    tapCard(4);
    EXPECT_TRUE(game->FirstGuess);
    EXPECT_FALSE(game->SecondGuess);
    EXPECT_EQ(sounds("item1C"), 1);
    frames(60);
    EXPECT_EQ(sounds("SameMatchSound") + sounds("Vibr"), 0);
}

TEST_F(MemoryCards, AThirdCardWhileTwoAreTurnedIsIgnored) {
    begin();
    const int first = 0, second = stranger(0);
    int third = 1;
    while (third == second) ++third;
    tapCard(first);
    tapCard(second);
    // Goes down in frame 2 of the attempt, well before the miss is judged in frame 12.
    tapCard(third);
    EXPECT_EQ(game->FirstGuessIndex, first);
    EXPECT_EQ(game->SecondGuessIndex, second);
    EXPECT_TRUE(tappable(third));
    EXPECT_FALSE(cover(third).enabled());
    EXPECT_EQ(sounds("item1C"), 2);
}

// Only the cards are read by their names: any other tappable object is left alone, whatever it is called.
TEST_F(MemoryCards, TappedObjectsThatNameNoCardAreIgnored) {
    begin();
    // 18 is one past the last card, and the long number does not fit a 32-bit int. A lenient
    // parser such as std::atoi would read 3a, and a 3 after a space, as card 3.
    for (const char* name : {"Image (1)", "18", "-1", "3a", " 3", "Cloud", "", "99999999999"}) {
        engine::Object* thing = world.find("Image (1)");
        if (std::string(name) != "Image (1)") {
            thing = &world.create(name);
            thing->setPosition({7.0f, 0.0f, 0});
            thing->addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1});
        }
        tapAt(thing->position().xy());
        EXPECT_FALSE(game->FirstGuess) << '"' << name << '"';
        // Each made object goes before the next takes the same spot, so a tap cannot hit an
        // earlier one; the scene's own Image (1) stays.
        if (thing->name() != "Image (1)") world.destroyImmediate(*thing);
    }
    EXPECT_EQ(sounds("item1C"), 0);
}

struct LastPair {
    const char* name;
    float fillAtCheck;  ///< the bar when the ninth pair is judged
    bool won;
};

class MemoryLastPair : public MemoryCards, public ::testing::WithParamInterface<LastPair> {};

TEST_P(MemoryLastPair, WinsOnlyWhileTheBarIsAtMostNearlyFull) {
    const LastPair& c = GetParam();
    begin();
    const auto all = pairs();
    for (std::size_t i = 0; i + 1 < all.size(); ++i) findPair(all[i]);
    ASSERT_EQ(game->CountCorrectGesses, 8);
    tapCard(all.back().first);
    pressCard(all.back().second);
    // The press was frame 0, so this ends with frame 17 and the fill is set just before frame 18,
    // where the match is judged.
    frames(17);
    bar().setFillAmount(fillBefore(c.fillAtCheck));
    frames(1);  // the pair is judged, after this frame's timer step
    ASSERT_EQ(game->CountCorrectGesses, 9);
    // An exact comparison, since the two cases lie one float apart and a near miss would test the
    // wrong side of the limit.
    ASSERT_EQ(bar().fillAmount(), c.fillAtCheck);
    EXPECT_EQ(sounds("SameMatchSound"), 9) << "one chime a pair, the last one too";
    EXPECT_EQ(world.log().count("Game Complete"), c.won ? 1 : 0);
    EXPECT_EQ(game->Final->activeSelf(), c.won);
    // GameComplete stays false on a win and becomes true when the ninth pair comes with the bar
    // above the limit.
    EXPECT_EQ(game->GameComplete, !c.won);
    if (c.won) {
        EXPECT_EQ(caption(), "Mini Game Complete");
        EXPECT_EQ(nextPicture(), "FinalUI/Next");
        EXPECT_EQ(world.log().count("particles: Rainbow"), 1);
        const float stopped = bar().fillAmount();
        frames(120);
        EXPECT_EQ(bar().fillAmount(), stopped) << "the timer stops with the win";
        world.find("NextBtn")->getComponent<engine::Button>()->click();
        EXPECT_EQ(world.pendingScene(), std::optional<int>(2));
    } else {
        // Less than one step of 0.000167 is left above 0.9999, so the next frame fills the bar;
        // the other 59 would show a repeated result.
        frames(60);  // the bar runs on to full: the failed result, once
        EXPECT_EQ(world.log().count("Game Over"), 1);
        EXPECT_EQ(caption(), "Mini Game Failed");
    }
}

INSTANTIATE_TEST_SUITE_P(Bar, MemoryLastPair,
                         ::testing::Values(LastPair{"AtMostNearlyFull", 0.9999f, true},
                                           LastPair{"JustAbove", std::nextafter(0.9999f, 1.0f), false}),
                         enginetest::rowName);

TEST_F(MemoryCards, TimeUpAfterAHundredSecondsAndLatePairsOnlySound) {
    begin();
    // One second short of full and then one second past it, so the rounding gathered over 6000
    // additions cannot shift the end out of the window.
    frames(99 * 60);
    EXPECT_FALSE(game->Final->activeSelf());
    frames(2 * 60);
    ASSERT_TRUE(game->Final->activeSelf());
    EXPECT_EQ(bar().fillAmount(), 1.0f);
    EXPECT_EQ(world.log().count("Game Over"), 1);
    EXPECT_EQ(caption(), "Mini Game Failed");
    EXPECT_EQ(nextPicture(), "FinalUI/Replay");
    EXPECT_EQ(played("Task"), 0) << "no fanfare for a failed game";
    EXPECT_EQ(played("SadTuneSound (Sad Tune)"), 1) << "but the sad tune a lost shift plays";
    EXPECT_FALSE(game->GameComplete);
    EXPECT_FALSE(game->FinalResult);

    // Cards still turn, and a late pair, even the last, changes nothing but the sound.
    const auto all = pairs();
    for (const auto& pair : all) findPair(pair);
    EXPECT_EQ(cover(all.back().second).currentState(), "CardAnim");
    EXPECT_EQ(sounds("SameMatchSound"), 9);
    EXPECT_EQ(world.log().count("Game Complete"), 0);
    EXPECT_EQ(world.log().count("Game Over"), 1);
    EXPECT_EQ(caption(), "Mini Game Failed");
    // A second listener would mean a late pair had set up the panel again, and one click would act
    // twice.
    EXPECT_EQ(world.find("NextBtn")->getComponent<engine::Button>()->listenerCount(), 1);

    tapButton("NextBtn");
    EXPECT_EQ(world.sceneIndex(), 3) << "the replay";
    // Looked up afresh, because game still points at the component SetUp found before the scene
    // was loaded again.
    EXPECT_FALSE(world.find("MiniGame1")->getComponent<MiniGame1>()->GameStart);
}

TEST_F(MemoryCards, PlayingWritesNoPreference) {
    // auto makes a copy, so the later comparison is with the values from before the game.
    const auto before = world.prefs().values();
    begin();
    // Nine pairs take 9 * 28 = 252 frames, about 4% of the bar, so this game is won.
    for (const auto& pair : pairs()) findPair(pair);
    ASSERT_TRUE(game->Final->activeSelf());
    EXPECT_EQ(world.prefs().values(), before);
}

TEST_F(MemoryCards, ShuffleCanPutEveryEntryInEveryPlace) {
    const std::vector<std::string> deck{"a", "b", "c", "d", "e", "f", "g"};
    std::vector<std::vector<int>> seen(deck.size(), std::vector<int>(deck.size(), 0));
    for (int round = 0; round < 3000; ++round) {
        // Every round shuffles the same order; otherwise the rounds would build on each other and
        // hide places a single shuffle cannot reach.
        std::vector<std::string> shuffled = deck;
        game->Shuffle(shuffled);
        ASSERT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), deck.begin()));
        for (std::size_t place = 0; place < deck.size(); ++place)
            ++seen[static_cast<std::size_t>(shuffled[place][0] - 'a')][place];
    }
    // An even shuffle puts an entry in a place about 3000 / 7 = 429 times with a spread near 19,
    // so 300 leaves ample room for chance.
    for (std::size_t entry = 0; entry < deck.size(); ++entry)
        for (std::size_t place = 0; place < deck.size(); ++place)
            EXPECT_GT(seen[entry][place], 300) << deck[entry] << " never or rarely lands in place " << place;
    std::vector<std::string> empty, one{"x"};
    game->Shuffle(empty);
    game->Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"x"});
}

// The endings the three games ask for, on the panel this scene shares with the other two.
struct Ending {
    const char* name;
    bool won;
    // Read only when won is true; replay only when it is false.
    MiniGameResult::Won parts;
    int replay;
    const char* logLine;  ///< "" when none
    bool fanfare;
    const char* caption;
    const char* picture;
    std::optional<int> opens;
};

class MemoryResultPanel : public MemoryCards, public ::testing::WithParamInterface<Ending> {};

TEST_P(MemoryResultPanel, TakesTheRowsTheGameAsksFor) {
    const Ending& e = GetParam();
    engine::Object* panel = game->Final.get();
    if (e.won)
        MiniGameResult::showWon(*game, panel, e.parts);
    else
        MiniGameResult::showFailed(*game, panel, e.replay);
    EXPECT_TRUE(panel->activeSelf());
    // The std::string makes this compare text; two const char pointers would compare addresses.
    EXPECT_EQ(world.log().count("Game Complete"), std::string(e.logLine) == "Game Complete" ? 1 : 0);
    EXPECT_EQ(world.log().count("Game Over"), std::string(e.logLine) == "Game Over" ? 1 : 0);
    EXPECT_EQ(played("Task"), e.fanfare ? 1 : 0);
    EXPECT_EQ(played("Front"), e.fanfare ? 1 : 0);
    EXPECT_EQ(world.log().count("particles: Rainbow"), e.fanfare ? 1 : 0);
    EXPECT_EQ(caption(), e.caption);
    EXPECT_EQ(nextPicture(), e.picture);
    auto* next = world.find("NextBtn")->getComponent<engine::Button>();
    EXPECT_EQ(next->listenerCount(), e.opens ? 1 : 0);
    next->click();
    EXPECT_EQ(world.pendingScene(), e.opens);
}

// Fields left out of the braces keep their defaults, so the first row pins those: log line,
// fanfare and scene 2.
INSTANTIATE_TEST_SUITE_P(
    Endings, MemoryResultPanel,
    ::testing::Values(
        Ending{
            "WonWithEverything", true, {}, 0, "Game Complete", true, "Mini Game Complete", "FinalUI/Next", 2},
        Ending{"WonWithoutFanfare",
               true,
               {.fanfare = false},
               0,
               "Game Complete",
               false,
               "Mini Game Complete",
               "FinalUI/Next",
               2},
        Ending{"WonQuietlyWithoutAction",
               true,
               {.logLine = false, .nextScene = std::nullopt},
               0,
               "",
               true,
               "Mini Game Complete",
               "FinalUI/Next",
               std::nullopt},
        Ending{
            "FailedReplaysMemory", false, {}, 3, "Game Over", false, "Mini Game Failed", "FinalUI/Replay", 3},
        Ending{
            "FailedReplaysDrag", false, {}, 4, "Game Over", false, "Mini Game Failed", "FinalUI/Replay", 4}),
    enginetest::rowName);

TEST_F(MemoryCards, FanfareDrawsFromEveryJingle) {
    std::vector<bool> task(13, false), front(12, false);
    // With even draws each Task comes up about 50 times in 600. Without a next scene the calls add
    // no listener to the button.
    for (int i = 0; i < 600; ++i)
        MiniGameResult::showWon(*game, game->Final.get(), {.nextScene = std::nullopt});
    for (int n = 1; n <= 12; ++n) task[n] = sounds("Task" + std::to_string(n)) > 0;
    for (int m = 1; m <= 11; ++m) front[m] = sounds("Front" + std::to_string(m)) > 0;
    for (int n = 1; n <= 12; ++n) EXPECT_TRUE(task[n]) << "Task" << n;
    for (int m = 1; m <= 11; ++m) EXPECT_TRUE(front[m]) << "Front" << m;
    EXPECT_EQ(played("Task"), 600);
    EXPECT_EQ(played("Front"), 600);
}

}  // namespace
