/*
 * Runs the memory card game from dealing the deck to showing the result. awake loads the pictures
 * and deals them, and the intro panel then waits for ContinuBtn, which sets the flags that let
 * update take taps and advance the timer. Two taps fill the guess fields and start the sequence
 * that compares them, and taps are ignored until it ends. Either the last pair or the full bar
 * clears GameComplete and FinalResult, so only one result is shown.
 */
#include "minigames/MiniGame1.h"

#include <algorithm>
#include <charconv>

#include "frontend/MobAdsNetwork.h"
#include "minigames/MiniGameResult.h"
#include "platform/Animator.h"
#include "platform/Collider2D.h"
#include "platform/Image.h"
#include "platform/PlaySound.h"
#include "platform/SpriteRenderer.h"

namespace {

/// The card index a tapped object's name stands for, or -1 when it names no card.
int cardIndex(const std::string& name) {
    // The whole name must be a number in range: "7" gives 7, while "7a", "18" and an empty name
    // give -1.
    int index = -1;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data(), end, index);
    if (name.empty() || error != std::errc() || stop != end || index < 0 || index >= MiniGame1::kCards)
        return -1;
    return index;
}

}  // namespace

void MiniGame1::awake() {
    loadCards();
    setUp();
}

void MiniGame1::loadCards() {
    Puzzles = world().resources().loadAll("MiniGame1/Cards");
    constexpr auto cards = static_cast<std::size_t>(kCards);
    if (Puzzles.size() < cards)
        world().log().write("MiniGame1: \"MiniGame1/Cards\" holds " + std::to_string(Puzzles.size()) +
                            " pictures, " + std::to_string(kCards) + " are needed; the deck is smaller");
    // pressB gets an entry for each of the 18 cards, null if the object isn't found, so an index
    // below kCards is valid even with a smaller deck.
    for (std::size_t i = 0; i < cards; ++i) {
        if (i < Puzzles.size()) Btns.push_back(Puzzles[i]);
        pressB.emplace_back(world().find(std::to_string(i)));
    }
}

void MiniGame1::setUp() {
    if (auto* ads = MobAdsNetwork::instance.get()) ads->showBanner();
    const std::size_t n = Btns.size();
    GameStart = GameComplete = FinalResult = false;
    if (Target) Target->setActive(false);
    if (Final) Final->setActive(false);
    const std::size_t half = n / 2;
    std::size_t b = 0;
    // b restarts at half, so with 18 pictures it runs 0 to 8 twice and deals each of the first
    // nine faces two times. Only the shuffle of the last pass, over the full deck, decides the
    // final order, and gameGuesses ends at 9.
    for (std::size_t i = 0; i < n; ++i) {
        if (b == half) b = 0;
        GamePuzzle.push_back(Puzzles[b]);
        // Under its cover, until the deck's face replaces it when the card is turned.
        if (auto* face = faceOf(static_cast<int>(i))) face->setSprite(Puzzles[b]);
        Shuffle(GamePuzzle);
        gameGuesses = static_cast<int>(GamePuzzle.size()) / 2;
        ++b;
    }
    startSequence(BoxShow());
}

engine::Sequence MiniGame1::BoxShow() {
    co_await engine::wait(0.5f);
    if (Target) Target->setActive(true);
}

void MiniGame1::ContinuBtn() {
    if (Target) Target->setActive(false);
    GameStart = GameComplete = FinalResult = true;
}

// Each place draws from itself and the places after it, so a filled place isn't touched again:
// with three entries, the first picks among three and the second among two. The range's upper end
// has to be exclusive, or j could run past the list.
void MiniGame1::Shuffle(std::vector<std::string>& list) {
    const int count = static_cast<int>(list.size());
    for (int index = 0; index < count; ++index) {
        const int j = world().random().range(index, count);
        std::swap(list[static_cast<std::size_t>(index)], list[static_cast<std::size_t>(j)]);
    }
}

void MiniGame1::update() {
    world().system().setOrientation(engine::Orientation::LandscapeLeft);
    if (!GameStart) return;
    if (world().input().pointerWentDown()) {
        const engine::Object* hit = world().physics().overlapPoint(world().pointerWorld().xy());
        // Anything tappable that is not a card (the bar's frame "Image (1)" among them) is left alone.
        if (hit) tapCard(cardIndex(hit->name()));
    }
    engine::Image* timer = bar();
    if (!timer) return;
    // The bar gains 0.01 a second. It counts as full only at exactly 1, which relies on the image
    // stopping its amount there.
    if (timer->fillAmount() != 1.0f && GameComplete) {
        timer->setFillAmount(timer->fillAmount() + world().time().deltaTime * 0.01f);
    } else if (FinalResult) {
        MiniGameResult::showFailed(*this, Final.get(), 3);
        GameComplete = FinalResult = false;
    }
}

// FirstGuess and SecondGuess act as a lock: with both set, further taps do nothing until
// ChekIfThePuzzleMatch clears them. The index is checked against the deck, which may be smaller
// than kCards.
void MiniGame1::tapCard(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= GamePuzzle.size()) return;
    if (!FirstGuess) {
        FirstGuess = true;
        FirstGuessIndex = index;
        FirstGuessPuzzle = engine::resourceName(GamePuzzle[static_cast<std::size_t>(index)]);
        // With its collider off, the first card can't be tapped again as its own partner.
        setCardTappable(index, false);
        engine::playSound(world(), "item1C");
        turnUp(index);
    } else if (!SecondGuess) {
        SecondGuess = true;
        SecondGuessIndex = index;
        engine::playSound(world(), "item1C");
        setCardTappable(index, false);
        SecondGuessPuzzle = engine::resourceName(GamePuzzle[static_cast<std::size_t>(index)]);
        turnUp(index);
        startSequence(ChekIfThePuzzleMatch());
    }
}

// The face is set before the cover moves, so the opening card never reveals the picture dealt in
// setUp.
void MiniGame1::turnUp(int index) {
    if (auto* face = faceOf(index)) face->setSprite(GamePuzzle[static_cast<std::size_t>(index)]);
    playCover(index, "CardAnim");
}

void MiniGame1::setCardTappable(int index, bool on) {
    if (engine::Object* card = pressB[static_cast<std::size_t>(index)].get())
        if (auto* collider = card->getComponent<engine::Collider2D>()) collider->setEnabled(on);
}

engine::SpriteRenderer* MiniGame1::faceOf(int index) const {
    const engine::Object* card = pressB[static_cast<std::size_t>(index)].get();
    return card ? card->getComponent<engine::SpriteRenderer>() : nullptr;
}

void MiniGame1::playCover(int index, const char* state) {
    if (auto* cover = world().findComponent<engine::Animator>("CardTop" + std::to_string(index))) {
        cover->setEnabled(true);
        cover->play(state);
    }
}

// Taps stay locked for about 0.4 s after a pair and 0.3 s after a mismatch. The guess indices must
// hold until the end, so the flags are cleared last.
engine::Sequence MiniGame1::ChekIfThePuzzleMatch() {
    co_await engine::wait(0.2f);
    if (FirstGuessPuzzle == SecondGuessPuzzle) {
        co_await engine::wait(0.1f);
        engine::playSound(world(), "SameMatchSound");
        setCardTappable(FirstGuessIndex, false);
        setCardTappable(SecondGuessIndex, false);
        ChekIfTheGameIsFinished();
    } else {
        engine::playSound(world(), "Vibr");
        world().system().vibrate();
        playCover(FirstGuessIndex, "CardCloseAnim");
        playCover(SecondGuessIndex, "CardCloseAnim");
        // Both colliders went off when the cards were tapped, so a mismatch has to turn them on
        // again or the cards would stay dead.
        setCardTappable(FirstGuessIndex, true);
        setCardTappable(SecondGuessIndex, true);
    }
    co_await engine::wait(0.1f);
    SecondGuess = false;
    FirstGuess = false;
}

void MiniGame1::ChekIfTheGameIsFinished() {
    ++CountCorrectGesses;
    // The last pair has rung its chime: the game ends without a second one over it.
    if (CountCorrectGesses != gameGuesses) return;
    // A bar that filled while the last pair was being checked has already shown the failed result.
    const engine::Image* timer = bar();
    if (!timer || timer->fillAmount() <= 0.9999f) {
        // Clearing both flags stops the timer and keeps update from showing the failed result
        // later. Above the limit they stay set, and update goes on to show that result itself.
        GameComplete = FinalResult = false;
        MiniGameResult::showWon(*this, Final.get(), {});
    }
}

void MiniGame1::MenuBtn() {
    world().loadScene(0);
}
void MiniGame1::Replay() {
    world().loadScene(3);
}
void MiniGame1::Next() {
    world().loadScene(2);
}

// Looked up by name on each call, so callers must handle null: without a bar, update runs no timer
// and the last pair always wins.
engine::Image* MiniGame1::bar() const {
    return world().findComponent<engine::Image>("FillingBar");
}
