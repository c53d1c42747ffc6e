/*
 * Handles an ingredient button's two clicks: one puts the ingredient on the ticket, the other buys
 * its stock back. GenerateItemBtn records the code, then needs a free ticket slot and a unit in
 * stock before it fills a slot and spends the unit. The slot count is shared by all ingredient
 * buttons through GamePlay::ButtonCounter, while the stock belongs to this button, and setStock
 * keeps its label in step.
 */
#include "kitchen/OrderBtn.h"

#include "kitchen/CounterSounds.h"

#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"

namespace {
constexpr std::int32_t kFullStock = 10;
constexpr int kRestockPrice = 5;
constexpr int kTicketSlots = 5;
}  // namespace

void OrderBtn::awake() {
    setStock(kFullStock);
    if (auto* b = object().getComponent<engine::Button>()) {
        b->setEnabled(true);
        b->setInteractable(true);
    }
}

void OrderBtn::setStock(std::int32_t units) {
    OrderNumberDecrease = units;
    if (engine::Object* label = object().child(0))
        if (auto* t = label->getComponent<engine::Text>()) t->setText(std::to_string(units));
}

GamePlay* OrderBtn::gamePlay() const {
    engine::Object* o = world().find("GamePlay");
    return o ? o->getComponent<GamePlay>() : nullptr;
}

void OrderBtn::GenerateItemBtn(std::string GenerateNumber) {
    GamePlay* gp = gamePlay();
    if (!gp) return;
    auto* button = object().getComponent<engine::Button>();

    // Every press lands in the order list, even one the full ticket cannot show.
    const std::string tap = counterSounds::tapClip(GenerateNumber);
    // The tap's clip name is built before this line because the move leaves GenerateNumber without
    // a dependable value.
    gp->OrderNumber.push_back(std::move(GenerateNumber));
    if (GamePlay::ButtonCounter > kTicketSlots - 1) {
        counterSounds::play(world(), counterSounds::bump);
        return;
    }

    if (OrderNumberDecrease == 0) {
        counterSounds::play(world(), counterSounds::bump);
        setStock(0);
        if (button) button->setInteractable(false);
    } else {
        counterSounds::play(world(), counterSounds::tap, tap);
        setStock(OrderNumberDecrease - 1);
        ++GamePlay::ButtonCounter;
        // The counter has already gone up, so slot names start at 1 and list indexes at 0: the
        // first press looks up OrderIterm1 and uses index 0. The list must grow in step with the
        // counter, or the picture lands in another slot.
        gp->OrderItemList.emplace_back(world().find("OrderIterm" + std::to_string(GamePlay::ButtonCounter)));
        const auto index = static_cast<std::size_t>(GamePlay::ButtonCounter - 1);
        if (index < gp->OrderItemList.size() && gp->OrderItemList[index]) {
            if (auto* slot = gp->OrderItemList[index]->getComponent<engine::SpriteRenderer>()) {
                if (auto* img = object().getComponent<engine::Image>()) slot->setSprite(img->sprite());
                slot->setColor(engine::colors::white);
            }
        }
        if (OrderNumberDecrease == 0) {
            setStock(0);
            if (button) button->setInteractable(false);
        }
    }

    // Filling the fifth slot disables this button at once; a used-up stock clears the interactable
    // flag instead.
    if (GamePlay::ButtonCounter >= kTicketSlots && button) button->setEnabled(false);
}

void OrderBtn::OrderFilling() {
    engine::World& w = world();
    if (engine::Object* pressed = w.selectedControl()) {
        if (engine::Object* restock = w.find(pressed->name())) {
            if (auto* a = restock->getComponent<engine::Animator>()) a->setEnabled(true);
            if (auto* b = restock->getComponent<engine::Button>()) b->setInteractable(false);
        }
    }

    // With all 10 units left there is nothing to buy, so the click returns before any coins are
    // taken.
    if (OrderNumberDecrease > kFullStock - 1) {
        counterSounds::play(w, counterSounds::bump);
        setStock(kFullStock);
        return;
    }
    // With 12 coins and 3 units left, a restock leaves 7 coins and 10 units; with 4 coins both
    // stay as they are.
    if (GamePlay::CollectedCoinsCount >= kRestockPrice) {
        counterSounds::play(w, counterSounds::restock);
        setStock(kFullStock);
        GamePlay::CollectedCoinsCount -= kRestockPrice;
        if (engine::Object* coins = w.find("Coins"))
            if (auto* t = coins->getComponent<engine::Text>())
                t->setText(std::to_string(GamePlay::CollectedCoinsCount));
    }
    // Tests the stock, not the purchase: an empty ingredient that could not be paid for stays
    // unpressable.
    if (OrderNumberDecrease >= 1)
        if (auto* b = object().getComponent<engine::Button>()) {
            b->setEnabled(true);
            b->setInteractable(true);
        }
}
