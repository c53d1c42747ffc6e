// The ticket turned into dishes, the restock panel and the recipe book.
#include <algorithm>

#include "kitchen/CounterSounds.h"
#include "platform/Animator.h"
#include "platform/Book.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"
#include "rules/LevelTable.h"
#include "rules/Progress.h"

namespace {

// Covers both button rows: "ItemBtn1" to "ItemBtn12" on the counter and "OrderItem1" to
// "OrderItem12" on the restock panel.
constexpr int kIngredientCount = 12;
constexpr int kDishCount = 10;
const engine::Vec3 kBeltStart{-9.08f, -0.625f, 0.0f};

}  // namespace

// --- Dish creation ----------------------------------------------------------------------------

void GamePlay::ChekElement() {
    // Each code is compared with the one before it, and one repeat is still allowed. If temp
    // starts out as some other code, A, A, B reaches 1 and passes, while A, A, B, B or A, A, A
    // reaches 2 and sets the flag.
    for (const std::string& code : OrderNumber) {
        if (code == temp) ++orderCount;
        temp = code;
        if (orderCount > 1) SameElement = true;
    }
}

void GamePlay::CreatBtn() {
    StatusDone = false;
    // ChekElement only adds to the count and only ever raises the flag, so both must be reset
    // before it is called.
    orderCount = 0;
    SameElement = false;
    ChekElement();
    // An empty ticket gets the bump sound and makes no dish, not even a garbage one.
    counterSounds::play(world(), OrderItemList.empty() ? counterSounds::bump : counterSounds::make);

    if (!OrderItemList.empty()) {
        for (std::size_t i = 0; i < Food1.size(); ++i) {
            const std::vector<std::string>& recipe = Food1[i];
            Count = 0;
            // Counts how many of the recipe's codes are on the ticket; the order in which they
            // were pressed does not matter.
            for (const std::string& code : recipe) {
                // A code the recipe lists twice is satisfied by the same chosen one.
                if (std::find(OrderNumber.begin(), OrderNumber.end(), code) == OrderNumber.end()) continue;
                ++Count;
                // Both sizes must agree: three recipe codes all found on a ticket of three make
                // the dish, but on a ticket of four the count stops at 3 and nothing matches.
                if (Count == static_cast<int>(recipe.size()) &&
                    Count == static_cast<int>(OrderNumber.size())) {
                    // Set even when the repeats turn the dish into garbage, so that the delayed
                    // WrongDish does not add a second garbage dish for it.
                    StatusDone = true;
                    // Recipes are stored from index 0 and dishes numbered from 1, so a match at
                    // index 2 makes dish 3.
                    createDish(SameElement ? 0 : static_cast<int>(i) + 1);
                }
            }
        }
        // Judged by whatever the latest creation left in StatusDone when the delay runs out.
        invoke([this] { WrongDish(); }, 0.5f);
    }

    Count = 0;
    // Must come after the matching, which reads the codes that this clears.
    emptyTicket();
}

void GamePlay::WrongDish() {
    if (!StatusDone) createDish(0);
}

void GamePlay::createDish(int dish) {
    if (!MyDishGenerate) {
        world().log().write("GamePlay: no dish template in this scene; no dish made");
        return;
    }
    engine::Object& made = world().instantiate(*MyDishGenerate, kBeltStart);
    auto* sprite = made.getComponent<engine::SpriteRenderer>();
    // The garbage dish keeps the template's own tag and name. Dish 3 is tagged "Salad3", the same
    // form chooseDish gives to a customer's tag.
    if (dish == 0) {
        counterSounds::play(world(), counterSounds::oops);
        if (sprite) sprite->setSprite("GamePlay/Salad Dishes/Garbage");
    } else {
        if (sprite) sprite->setSprite(LevelTable::dishPicturePath(dish));
        made.setTag("Salad" + std::to_string(dish));
        made.setName("Dish" + std::to_string(dish));
    }
    temp_Dish = made;
}

// --- The ticket -------------------------------------------------------------------------------

void GamePlay::emptyTicket() {
    OrderNumber.clear();
    // The slots belong to the scene and are only made clear, not destroyed; the list is emptied
    // after this loop because the loop needs it.
    for (const ObjectRef& slot : OrderItemList)
        if (slot)
            if (auto* s = slot->getComponent<engine::SpriteRenderer>()) s->setColor(engine::colors::clear);
    OrderItemList.clear();
    ButtonCounter = 0;
    // All the ingredient buttons are enabled again, whether or not they were used on this ticket.
    for (int i = 1; i <= kIngredientCount; ++i)
        if (auto* b = world().findComponent<engine::Button>("ItemBtn" + std::to_string(i)))
            b->setEnabled(true);
}

// The stock the cleared ingredients took is not given back.
void GamePlay::OrderRemove() {
    // The sound is chosen first because emptyTicket clears the list this test looks at.
    counterSounds::play(world(), OrderNumber.empty() ? counterSounds::bump : counterSounds::clear);
    emptyTicket();
}

// --- Restock panel ----------------------------------------------------------------------------

void GamePlay::OpenOrderPanel() {
    engine::World& w = world();
    counterSounds::play(w, counterSounds::panel);
    if (OrderPanel) OrderPanel->setActive(true);
    setPauseInteractable(false);

    // A restock costs 5 coins; with fewer, every restock button keeps the state it had.
    if (CollectedCoinsCount > 4) {
        for (int i = 1; i <= kIngredientCount; ++i) {
            // The stock is read from the Text on the ingredient button's first child, and the
            // restock button with the same number is the one it unlocks.
            engine::Object* item = w.find("ItemBtn" + std::to_string(i));
            engine::Object* stockLabel = item ? item->child(0) : nullptr;
            auto* stock = stockLabel ? stockLabel->getComponent<engine::Text>() : nullptr;
            // Compared as text, so the label must read exactly "10" for the item to be passed
            // over.
            if (!stock || stock->text() == "10") continue;
            if (auto* b = w.findComponent<engine::Button>("OrderItem" + std::to_string(i)))
                b->setInteractable(true);
        }
    }
    // The animators are switched off whatever the coins, for locked and unlocked restock buttons
    // alike.
    for (int i = 1; i <= kIngredientCount; ++i)
        if (auto* a = w.findComponent<engine::Animator>("OrderItem" + std::to_string(i)))
            a->setEnabled(false);
}

void GamePlay::CloseOrderPanel() {
    counterSounds::play(world(), counterSounds::panel);
    if (OrderPanel) OrderPanel->setActive(false);
    // Undoes the lock set when the panel was opened; without it the shift could no longer be
    // paused.
    setPauseInteractable(true);
}

// --- Recipe book ------------------------------------------------------------------------------

void GamePlay::MenuBtn() {
    engine::World& w = world();
    counterSounds::play(w, counterSounds::panel);
    if (Book) Book->setActive(true);
    setPauseInteractable(false);

    // Page k opens when dish k is in play: the first two from the start, then one every two levels.
    const int highest = w.prefs().getInt(keys::level);
    for (int k = 1; k <= kDishCount; ++k) {
        // Pages 1 and 2 give 0 and so open at level 1; page 3 gives 2 and opens at level 3; page
        // 10 gives 16 and opens at level 17.
        const int opensAbove = std::max(0, 2 * (k - 2));
        if (highest <= opensAbove) continue;
        // An opened lock is made clear, not removed, and pages still closed are left untouched.
        if (auto* lock = w.findComponent<engine::Image>("Lock" + std::to_string(k)))
            lock->setColor(engine::colors::clear);
    }
}

void GamePlay::MenuClose() {
    counterSounds::play(world(), counterSounds::panel);
    if (Book) Book->setActive(false);
    setPauseInteractable(true);
}

void GamePlay::PageCurrent(int page) {
    counterSounds::play(world(), counterSounds::page);
    // The page number is passed on unchecked, and without a book in the scene only the sound is
    // played.
    if (auto* book = world().findComponent<engine::Book>()) book->setCurrentPage(page);
}
