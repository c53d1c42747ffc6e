// MiniGame1: the memory card game. Eighteen face-down cards hold nine pairs; the child turns two
// at a time, a pair stays open, two different cards turn back, and all nine pairs must be found
// before the timer bar fills (100 s). Winning goes on to the level's restaurant shift.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace engine {
class Image;
class Object;
class SpriteRenderer;
}  // namespace engine

class MiniGame1 : public engine::Behaviour<MiniGame1> {
public:
    using ObjectRef = engine::Ref<engine::Object>;

    ObjectRef Target;                     ///< scene: the intro panel
    std::vector<std::string> Puzzles;     ///< every picture of "MiniGame1/Cards"; the first nine are faces
    std::vector<std::string> GamePuzzle;  ///< the shuffled deck: entry i is the face of card i
    std::vector<std::string> Btns;        ///< the first 18 pictures; their count is the deck size
    std::vector<ObjectRef> pressB;        ///< the cards "0" to "17"
    bool FirstGuess = false;
    bool SecondGuess = false;
    int CountCorrectGesses = 0;  ///< pairs found so far
    int gameGuesses = 0;         ///< pairs in the deck
    int FirstGuessIndex = 0;
    int SecondGuessIndex = 0;
    std::string FirstGuessPuzzle;  ///< face name of the first turned card
    std::string SecondGuessPuzzle;
    bool GameComplete = false;  ///< the timer bar runs
    bool FinalResult = false;   ///< the result is still to be shown
    bool GameStart = false;     ///< taps on cards are taken
    ObjectRef Final;            ///< scene: the result panel

    static constexpr int kCards = 18;

    void awake() override;
    void update() override;

    engine::Sequence BoxShow();
    void ContinuBtn();
    /// Shuffles in place: every entry can end in every place.
    void Shuffle(std::vector<std::string>& list);
    engine::Sequence ChekIfThePuzzleMatch();
    void ChekIfTheGameIsFinished();

    void MenuBtn();
    void Replay();
    void Next();

private:
    void loadCards();
    void setUp();
    void tapCard(int index);
    void turnUp(int index);
    void setCardTappable(int index, bool on);
    void playCover(int index, const char* state);
    engine::SpriteRenderer* faceOf(int index) const;
    engine::Image* bar() const;
};
