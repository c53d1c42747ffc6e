/*
 * Plays a shift by reading the scene into a view and then making at most one gesture from it per
 * act() call. look() reports what it finds to see() under string keys, and act() asks ready() with
 * the same keys before it reacts. act() works down a fixed order: panels, coins, the queued taps
 * of ticket_, a candy, a new dish. A dish or a restock takes several taps, so the rest wait in
 * ticket_ as button names. trackDishes() keeps belt_, which serves both to count waste and to
 * avoid making a dish that is already on its way.
 */
#include "bots/ShiftPlayer.h"

#include <algorithm>
#include <cstdio>

#include "platform/Fields.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "rules/LevelTable.h"

namespace bots {

namespace {

using engine::Object;

constexpr float kLowPatience = 0.3f;  // bar width under which a candy is worth it
constexpr int kRestockPrice = 5;
const std::string kDishPicture = "GamePlay/Salad Dishes/";
const std::string kGarbagePicture = "GamePlay/Salad Dishes/Garbage";
const std::string kCoinPicture = "GamePlay/Coin";

int readField(const std::string& name) {
    const engine::FieldPtr* field = engine::Fields::find(name);
    if (!field) return 0;
    if (const auto* i = std::get_if<int*>(field)) return **i;
    return 0;
}

// The dish is part of the key, so a customer whose order changes counts as a new sight: "order 12
// 3" differs from "order 12 4".
std::string orderKey(const Object& customer, int dish) {
    return "order " + std::to_string(customer.serial()) + " " + std::to_string(dish);
}
std::string lowKey(const Object& customer) {
    return "low " + std::to_string(customer.serial());
}
std::string coinKey(const Object& coin) {
    return "coin " + std::to_string(coin.serial());
}

// Reads the leading number: "7" gives 7, and text that starts with no number, such as "Garbage",
// leaves 0.
int readNumber(const std::string& text) {
    int n = 0;
    std::sscanf(text.c_str(), "%d", &n);
    return n;
}

}  // namespace

// --- What the bot sees ----------------------------------------------------------------------

void ShiftPlayer::look() {
    // Read once a frame: act() runs on this frame's view, before the world steps on.
    seated_ = seats();
    // Must follow seats(), as it walks the customers just stored in seated_.
    coins_ = coins();
    for (const Seat& s : seated_) {
        if (s.dish > 0 && !s.served) see(orderKey(*s.customer, s.dish));
        if (s.patience < kLowPatience && !s.served) see(lowKey(*s.customer));
    }
    for (const Object* coin : coins_) see(coinKey(*coin));
    for (const char* name : {"ContinueBtn", "LaterBtn"})
        if (shown(world_.find(name))) see(name);
    trackDishes();
}

bool ShiftPlayer::over() const {
    return shown(world_.find("FinalResult"));
}

/// A dish that leaves the belt without reaching a customer, or garbage, is wasted.
void ShiftPlayer::trackDishes() {
    std::map<std::uint64_t, const Object*> onBelt;
    for (const Object* root : world_.roots())
        if (const auto* s = spriteOf(root); s && s->sprite().rfind(kDishPicture, 0) == 0)
            onBelt[root->serial()] = root;
    // A tracked dish has three outcomes: still without a parent, it stays; given a parent, it was
    // taken and is dropped uncounted; destroyed, it is wasted. erase() returns the next entry, so
    // only the first case advances the iterator itself.
    for (auto it = belt_.begin(); it != belt_.end();) {
        const Object* dish = it->second.get();
        if (dish && !dish->parent()) {
            ++it;
            continue;
        }
        if (!dish) ++wasted_;  // gone from the belt without a customer taking it
        it = belt_.erase(it);
    }
    for (const auto& [serial, dish] : onBelt) {
        if (!seenOnBelt_.insert(serial).second) continue;
        // Garbage never enters belt_, so its later removal is not counted a second time.
        if (spriteOf(dish)->sprite() == kGarbagePicture) {
            ++wasted_;
            continue;
        }
        belt_.emplace(serial, engine::Ref<const Object>(dish));
    }
}

std::vector<ShiftPlayer::Seat> ShiftPlayer::seats() const {
    std::vector<Seat> out;
    for (int i = 1; i <= 4; ++i) {
        const Object* place = world_.find("P" + std::to_string(i));
        const Object* customer = place ? place->child(0) : nullptr;
        const auto* look = spriteOf(customer);
        if (!look || look->color().a < 1.0f || !customer->activeInHierarchy()) continue;
        Seat seat{i, customer};
        // The layout is fixed by position: child 3 is the bubble, its child 0 the order picture
        // and its child 1 the patience bar. Reordering these children would misread the seat.
        const Object* bubble = customer->child(3);
        const Object* order = bubble ? bubble->child(0) : nullptr;
        if (shown(order)) {
            const std::string& picture = spriteOf(order)->sprite();
            if (picture.rfind(kDishPicture, 0) == 0)
                seat.dish = readNumber(picture.substr(kDishPicture.size()));
        }
        if (const auto* bar = spriteOf(bubble ? bubble->child(1) : nullptr)) seat.patience = bar->size().x;
        for (const Object* c : customer->children())
            if (c->name().rfind("Dish", 0) == 0) seat.served = true;
        out.push_back(seat);
    }
    return out;
}

std::vector<const Object*> ShiftPlayer::coins() const {
    std::vector<const Object*> out;
    for (const Seat& s : seated_)
        for (const Object* dish : s.customer->children())
            for (const Object* c : dish->children())
                if (const auto* sprite = spriteOf(c); sprite && sprite->sprite() == kCoinPicture && shown(c))
                    out.push_back(c);
    return out;
}

int ShiftPlayer::stock(int ingredient) const {
    const Object* button = world_.find("ItemBtn" + std::to_string(ingredient));
    const Object* units = button ? button->child(0) : nullptr;
    const auto* text = units ? units->getComponent<engine::Text>() : nullptr;
    return text ? readNumber(text->text()) : 0;
}

int ShiftPlayer::coinsShown() const {
    return readNumber(label("Coins"));
}

int ShiftPlayer::dishesOnBelt(int dish) const {
    int n = 0;
    for (const auto& entry : belt_)
        if (const Object* d = entry.second.get(); d && d->name() == "Dish" + std::to_string(dish)) ++n;
    return n;
}

// --- What the bot does ----------------------------------------------------------------------

void ShiftPlayer::act() {
    // The panels first: nothing else answers while one is up.
    for (const char* name : {"ContinueBtn", "LaterBtn"})
        if (ready(name)) return hand_.tap(*world_.find(name));
    for (const Object* coin : coins_)
        if (ready(coinKey(*coin))) return hand_.tap(*coin);
    // A job under way is finished before a candy or another dish is considered, so startDish()
    // always begins with an empty ticket_.
    if (!ticket_.empty()) {
        const std::string name = ticket_.front();
        ticket_.pop_front();
        if (const Object* o = world_.find(name)) return hand_.tap(*o);
        ticket_.clear();  // the kitchen is gone from view; start again once it is back
        return;
    }
    if (feedCandy(seated_)) return;
    startDish(seated_);
}

bool ShiftPlayer::feedCandy(const std::vector<Seat>& seated) {
    for (const Seat& s : seated) {
        if (s.served || s.dish == 0 || !ready(lowKey(*s.customer))) continue;
        for (int c = 1; c <= 3; ++c) {
            const Object* candy = world_.find("Candy " + std::to_string(c));
            if (!shown(candy)) continue;
            const Object* place = world_.find("P" + std::to_string(s.place));
            hand_.drag(*candy, place->position().xy());
            return true;
        }
    }
    return false;
}

/// Plans the taps of the dish the most impatient waiting customer still lacks.
void ShiftPlayer::startDish(const std::vector<Seat>& seated) {
    std::map<int, int> wanted;
    std::vector<const Seat*> waiting;
    for (const Seat& s : seated) {
        if (s.dish == 0 || s.served || !ready(orderKey(*s.customer, s.dish))) continue;
        ++wanted[s.dish];
        // Points into seated, which must stay unchanged until the loop below ends.
        waiting.push_back(&s);
    }
    std::sort(waiting.begin(), waiting.end(),
              [](const Seat* a, const Seat* b) { return a->patience < b->patience; });
    for (const Seat* s : waiting) {
        // With two orders for dish 3 and one on the belt, another is made; with two on the belt,
        // the customer is passed over.
        if (wanted[s->dish] <= dishesOnBelt(s->dish)) continue;
        const std::vector<std::string>& recipe = LevelTable::recipe(s->dish);
        std::map<int, int> needs;
        // The first letter numbers the ingredient, A being 1: a recipe with codes starting A, A
        // and C needs two of 1 and one of 3.
        for (const std::string& code : recipe) ++needs[code[0] - 'A' + 1];
        for (const auto& [ingredient, units] : needs) {
            if (stock(ingredient) >= units) continue;
            // At 4 coins nothing is tapped, at 5 the ingredient is ordered. Only the first
            // shortage is dealt with; a later call finds the next.
            if (coinsShown() >= kRestockPrice) restock(ingredient);
            return;  // restocked, or this dish cannot be made until coins come in
        }
        for (const std::string& code : recipe)
            ticket_.push_back("ItemBtn" + std::to_string(code[0] - 'A' + 1));
        // For codes A, A and C the queue is ItemBtn1, ItemBtn1, ItemBtn3, CreatBtn. The
        // ingredients have to come before the button that creates the dish.
        ticket_.push_back("CreatBtn");
        const std::string first = ticket_.front();
        ticket_.pop_front();
        if (const Object* o = world_.find(first)) hand_.tap(*o);
        return;
    }
}

void ShiftPlayer::restock(int ingredient) {
    const Object* open = world_.find("OpenOrderPanel");
    if (!open) return;
    hand_.tap(*open);
    // The tap above opens the panel; these two follow, one per act() call, and leave it closed
    // again.
    ticket_ = {"OrderItem" + std::to_string(ingredient), "CloseOrderPanel"};
}

nlohmann::ordered_json ShiftPlayer::line(double seconds) const {
    // A level of 0 means none was set, and a label other than "Level Complete" counts as failed.
    // Coins, served and missed are the game's own counters; wasted is kept by this bot.
    return {{"level", options_.level.value_or(0)},
            {"seed", options_.seed},
            {"result", label("LevelText") == "Level Complete" ? "won" : "failed"},
            {"coins", readField("GamePlay.CollectedCoinsCount")},
            {"served", readField("GamePlay.CustomerDone")},
            {"missed", readField("GamePlay.CustomerMiss")},
            {"seconds", seconds},
            {"wasted", wasted_}};
}

}  // namespace bots
