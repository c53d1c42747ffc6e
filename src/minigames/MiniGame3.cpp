/*
 * Runs the bucket sorting game from the intro to its win. awake resets the progress, saves the
 * buckets' places and draws their new order; the intro panel follows, and ContinuBtn starts Incr,
 * which moves the buckets and then switches on the belt parts and the item generator. Each correct
 * drop arrives in ItemSet and raises fil, while update watches the bar's picture and ends the game
 * once that is full.
 */
#include "minigames/MiniGame3.h"

#include <algorithm>
#include <optional>
#include <string>

#include "frontend/MobAdsNetwork.h"
#include "minigames/BeltMove.h"
#include "minigames/ConverBeltGenerate.h"
#include "minigames/ItemGenerate.h"
#include "minigames/MiniGameResult.h"
#include "minigames/PlaceOrder.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace {

std::string bucketName(int k) {
    return "Bucket" + std::to_string(k);
}

template <class T>
void enablePart(const engine::World& world, const char* name) {
    if (auto* part = world.findComponent<T>(name)) part->setEnabled(true);
}

}  // namespace

void MiniGame3::awake() {
    if (auto* ads = MobAdsNetwork::instance.get()) ads->showBanner();
    BarStops = false;
    // Static, so a value from an earlier round would otherwise survive a scene load.
    fil = 0.0f;
    Counter = 1;
    if (Target) Target->setActive(false);
    if (Final) Final->setActive(false);
    // All places are saved before a bucket moves, since Incr reads them while earlier buckets
    // already stand elsewhere.
    for (int k = 0; k < kBuckets && k < static_cast<int>(PositionPlace.size()); ++k)
        if (const engine::Object* bucket = world().find(bucketName(k + 1)))
            PositionPlace[static_cast<std::size_t>(k)] = bucket->localPosition();
    OrderValue = minigame::drawPlaceOrder(world().random(), static_cast<int>(PositionPlace.size()));
    startSequence(BoxShow());
}

engine::Sequence MiniGame3::BoxShow() {
    co_await engine::wait(0.5f);
    if (Target) Target->setActive(true);
}

void MiniGame3::ContinuBtn() {
    if (Target) Target->setActive(false);
    BarStops = true;
    startSequence(Incr());
}

engine::Sequence MiniGame3::Incr() {
    co_await engine::wait(0.5f);
    do {
        const auto turn = static_cast<std::size_t>(Counter - 1);
        // With OrderValue {2, 0, 3, 1}, Bucket1 goes to PositionPlace[2], where Bucket3 started.
        if (engine::Object* bucket = world().find(bucketName(Counter)); bucket && turn < OrderValue.size())
            bucket->setLocalPosition(PositionPlace[static_cast<std::size_t>(OrderValue[turn])]);
        ++Counter;
        co_await engine::wait(0.1f);
    } while (Counter <= kBuckets);
    enablePart<BeltMove>(world(), "Animation");
    enablePart<ConverBeltGenerate>(world(), "Belts");
    enablePart<ItemGenerate>(world(), "ItemGenerate");
}

void MiniGame3::ItemSet(engine::Object& ChildName, engine::Object& detectObject) {
    fil += 0.1f;
    if (engine::Image* timer = bar()) engine::tween::fill(*timer, fil, 0.5f);
    if (auto* sprite = ChildName.getComponent<engine::SpriteRenderer>()) {
        const std::string& bucket = detectObject.name();
        if (bucket == "Bucket1" || bucket == "Bucket3") sprite->setSortingOrder(19);
        if (bucket == "Bucket2" || bucket == "Bucket4") sprite->setSortingOrder(29);
    }
    engine::tween::scale(ChildName, {0.5f, 0.5f, 0.5f}, 0.5f);
    startSequence(ItemSort(ObjectRef(ChildName)));
    // The target is in the bucket's space, so the caller must have made the item its child first.
    engine::tween::localJump(ChildName, {-0.33f, 0.23f, 0.0f}, 2.0f, 1, 0.5f);
}

engine::Sequence MiniGame3::ItemSort(ObjectRef obj) {
    co_await engine::wait(0.2f);
    // Behind the bucket's front from here on, so the item lands inside it.
    if (obj)
        if (auto* sprite = obj->getComponent<engine::SpriteRenderer>()) sprite->setSortingOrder(4);
}

void MiniGame3::update() {
    world().system().setOrientation(engine::Orientation::LandscapeLeft);
    const engine::Image* timer = bar();
    // The win is read from the picture, not from fil, so it waits for the fill tween to reach the
    // end.
    if (!timer || timer->fillAmount() != 1.0f || !BarStops) return;
    if (engine::Object* spawner = world().find("ItemGenerate")) spawner->removeComponent<ItemGenerate>();
    MiniGameResult::showWon(*this, Final.get(), {.logLine = false, .nextScene = std::nullopt});
    // Items sorted into a bucket were forgotten at their drop, so they stay there; only the listed
    // ones go.
    for (const ObjectRef& item : GeneratedItem)
        if (item) world().destroy(*item);
    GeneratedItem.clear();
    // Without this the result would be shown again on each frame the bar stays full.
    BarStops = false;
}

void MiniGame3::forget(const engine::Object& item) {
    std::erase_if(GeneratedItem, [&](const ObjectRef& ref) { return ref.get() == &item; });
}

void MiniGame3::MenuBtn() {
    world().loadScene(0);
}
void MiniGame3::Next() {
    world().loadScene(2);
}

engine::Image* MiniGame3::bar() const {
    return world().findComponent<engine::Image>("FillingBar");
}
