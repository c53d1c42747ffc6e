// MiniGame3: the conveyor sorting game. Four buckets are shuffled among their places, then a belt
// brings an item every two seconds; each correct drop into the item's own bucket fills the bar by a
// tenth, each wrong one takes a tenth away. A full bar wins; there is no way to lose.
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

class MiniGame3 : public engine::Behaviour<MiniGame3> {
public:
    using ObjectRef = engine::Ref<engine::Object>;

    static constexpr int kBuckets = 4;

    ObjectRef Target;  ///< scene: the intro panel
    ObjectRef Final;   ///< scene: the result panel
    std::vector<engine::Vec3> PositionPlace = std::vector<engine::Vec3>(kBuckets);  ///< the buckets' places
    std::vector<int> OrderValue;           ///< bucket i moves to PositionPlace[OrderValue[i - 1]]
    int Counter = 1;                       ///< the next bucket to move while shuffling
    static inline float fil = 0.0f;        ///< progress: +0.1 a correct drop, -0.1 a wrong one while >= 0.1
    bool BarStops = false;                 ///< the game runs and its win is still to be shown
    std::vector<ObjectRef> GeneratedItem;  ///< items still riding the belt

    void awake() override;
    void update() override;

    engine::Sequence BoxShow();
    void ContinuBtn();
    engine::Sequence Incr();
    /// Counts the correct drop of `ChildName` on `detectObject` and hops it into the bucket.
    void ItemSet(engine::Object& ChildName, engine::Object& detectObject);
    engine::Sequence ItemSort(ObjectRef obj);

    void MenuBtn();
    void Next();

    /// Forgets an item that left the belt (dropped, or gone at the end of the belt).
    void forget(const engine::Object& item);

private:
    engine::Image* bar() const;
};
