// MiniGame2: the drag-to-slot game. Eight outlines are shuffled among their places, then the child
// drags each of the eight pieces onto its own outline before the timer bar fills (25 s).
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

class MiniGame2 : public engine::Behaviour<MiniGame2> {
public:
    using ObjectRef = engine::Ref<engine::Object>;

    static constexpr int kSlots = 8;

    ObjectRef Target;  ///< scene: the intro panel
    ObjectRef Final;   ///< scene: the result panel
    int Counter = 1;   ///< the next slot to move while shuffling
    std::vector<engine::Vec3> PositionPlace = std::vector<engine::Vec3>(kSlots);  ///< the slots' places
    std::vector<int> OrderValue;            ///< slot i moves to PositionPlace[OrderValue[i - 1]]
    bool GameComplete = false;              ///< the timer bar runs
    bool FinalResult = false;               ///< the result is still to be shown
    std::vector<ObjectRef> DragableObject;  ///< scene: the pieces not placed yet

    void awake() override;
    void update() override;

    engine::Sequence BoxShow();
    void ContinuBtn();
    engine::Sequence Incr();
    engine::Sequence FinalShow();

    void MenuBtn();
    void Replay();
    void Next();

private:
    int placedPieces() const;
    engine::Image* bar() const;
};
