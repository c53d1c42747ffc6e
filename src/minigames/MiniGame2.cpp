/*
 * Remembers where the slots stand, and after the intro panel's button deals them out to those
 * places in a drawn order, then makes the pieces draggable. From there Drag does the placing, and
 * update only watches two things: the timer bar and the number of pieces under "Objs". Whichever
 * ending comes first clears GameComplete and FinalResult, which stops the bar and keeps the other
 * ending from running.
 */
#include "minigames/MiniGame2.h"

#include <string>

#include "frontend/MobAdsNetwork.h"
#include "frontend/SelectionS.h"
#include "minigames/Drag.h"
#include "minigames/MiniGameResult.h"
#include "minigames/PlaceOrder.h"
#include "platform/Animator.h"
#include "platform/BoxCollider2D.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "rules/Progress.h"

namespace {

std::string slotName(int k) {
    return "SetObject" + std::to_string(k);
}

}  // namespace

void MiniGame2::awake() {
    if (auto* ads = MobAdsNetwork::instance.get()) ads->showBanner();
    GameComplete = FinalResult = false;
    if (Target) Target->setActive(false);
    if (Final) Final->setActive(false);
    // The slots' animators stay off until Drag switches one on as its piece is placed.
    for (int i = 1; i <= kSlots; ++i)
        if (auto* pop = world().findComponent<engine::Animator>(slotName(i))) pop->setEnabled(false);
    Counter = 1;
    // The places must be saved before Incr moves any slot, as it reads its targets from this list.
    for (int k = 0; k < kSlots && k < static_cast<int>(PositionPlace.size()); ++k)
        if (const engine::Object* slot = world().find(slotName(k + 1)))
            PositionPlace[static_cast<std::size_t>(k)] = slot->localPosition();
    OrderValue = minigame::drawPlaceOrder(world().random(), static_cast<int>(PositionPlace.size()));
    startSequence(BoxShow());
}

engine::Sequence MiniGame2::BoxShow() {
    co_await engine::wait(0.5f);
    if (Target) Target->setActive(true);
}

void MiniGame2::ContinuBtn() {
    if (Target) Target->setActive(false);
    // The bar runs from the press, while the outlines are still being shuffled.
    GameComplete = FinalResult = true;
    startSequence(Incr());
}

// Moves one slot every 0.05 s. Slot k takes the place numbered by entry k - 1 of the order: if the
// first entry is 2, "SetObject1" goes to where "SetObject3" stood at the start.
engine::Sequence MiniGame2::Incr() {
    co_await engine::wait(0.1f);
    do {
        const auto turn = static_cast<std::size_t>(Counter - 1);
        if (engine::Object* slot = world().find(slotName(Counter)); slot && turn < OrderValue.size())
            slot->setLocalPosition(PositionPlace[static_cast<std::size_t>(OrderValue[turn])]);
        ++Counter;
        co_await engine::wait(0.05f);
    } while (Counter <= kSlots);
    // Drag is added only now, so no piece can be dropped into a slot that is still to be moved.
    for (int k = 1; k <= kSlots; ++k)
        if (engine::Object* piece = world().find("Object" + std::to_string(k))) piece->addComponent<Drag>();
    GameComplete = FinalResult = true;
}

void MiniGame2::update() {
    engine::Image* timer = bar();
    // At 0.04 a second the bar fills in 25 seconds. With no bar this branch is taken for as long
    // as the game runs, so time never ends it.
    if (GameComplete && (!timer || timer->fillAmount() != 1.0f)) {
        if (timer) timer->setFillAmount(timer->fillAmount() + world().time().deltaTime * 0.04f);
    } else if (FinalResult) {
        // Time is up: whatever is still loose stays where it is, out of reach.
        for (const ObjectRef& piece : DragableObject) {
            if (!piece) continue;
            piece->removeComponent<Drag>();
            piece->removeComponent<engine::BoxCollider2D>();
            if (auto* sprite = piece->getComponent<engine::SpriteRenderer>()) sprite->setSortingOrder(15);
        }
        if (placedPieces() == kSlots) {
            MiniGameResult::showWon(*this, Final.get(), {.fanfare = false});
            // Time up with every piece placed opens the next level right here.
            Progress::unlock(world().prefs(), SelectionS::MyBtnNumber);
        } else {
            MiniGameResult::showFailed(*this, Final.get(), 4);
        }
        GameComplete = FinalResult = false;
    }
    // Checked after the timer branch, which clears FinalResult: when time runs out in the same
    // frame as the last placing, only that branch shows a result.
    if (placedPieces() == kSlots && FinalResult) {
        startSequence(FinalShow());
        GameComplete = FinalResult = false;
    }
}

// The bar stands still during this wait because update has cleared GameComplete, so the fill read
// afterwards is the one at the last placing.
engine::Sequence MiniGame2::FinalShow() {
    co_await engine::wait(1.5f);
    const engine::Image* timer = bar();
    if (!timer || timer->fillAmount() <= 0.9999f)
        MiniGameResult::showWon(*this, Final.get(), {});
    else
        MiniGameResult::showFailed(*this, Final.get(), 4);
}

// Drag moves each placed piece under "Objs", so anything else put there would count as placed;
// without that object the count stays 0.
int MiniGame2::placedPieces() const {
    const engine::Object* placed = world().find("Objs");
    return placed ? placed->childCount() : 0;
}

void MiniGame2::MenuBtn() {
    world().loadScene(0);
}
void MiniGame2::Replay() {
    world().loadScene(4);
}
void MiniGame2::Next() {
    world().loadScene(2);
}

engine::Image* MiniGame2::bar() const {
    return world().findComponent<engine::Image>("FillingBar");
}
