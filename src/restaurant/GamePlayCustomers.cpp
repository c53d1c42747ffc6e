// GamePlay, customers: the spawner of the first four, their seating one after another, and the
// replacement of every customer who leaves.
#include <string>
#include <vector>

#include "frontend/BtnLevel.h"
#include "kitchen/BarFilling.h"
#include "kitchen/BlinkEffect.h"
#include "kitchen/PatienceGauge.h"
#include "platform/BoxCollider2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"
#include "rules/LevelTable.h"
#include "rules/Progress.h"

namespace {

constexpr engine::Vec3 kSpawnPoint{-8.99f, 0.8f, 0.0f};
constexpr float kSeatHeight = 0.78f;
constexpr float kFadeIn = 0.1f;
// The area a dish on the belt touches: a narrow band down the customer's middle, from its head
// to below the belt.
constexpr engine::Vec2 kServeAreaOffset{-0.02188492f, -0.5471166f};
constexpr engine::Vec2 kServeAreaSize{0.1693816f, 2.291308f};

engine::SpriteRenderer* spriteOf(engine::Object* o) {
    return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

void setOrder(engine::Object* o, int order) {
    if (auto* sprite = spriteOf(o)) sprite->setSortingOrder(order);
}

void makeOpaque(engine::Object* o) {
    if (auto* sprite = spriteOf(o)) sprite->setColor(engine::colors::white);
}

/// The customer's nodes drawn over one another: body and usual look, impatient look over them,
/// the blink overlay on top; in the bubble, the dish picture over the bubble, the bar over both.
void setDrawOrders(engine::Object& customer, bool withRoot) {
    if (withRoot) setOrder(&customer, 1);
    setOrder(customer.child(0), 1);
    setOrder(customer.child(1), 2);
    setOrder(customer.child(2), 3);
    engine::Object* bubble = customer.child(3);
    setOrder(bubble, 2);
    if (bubble) {
        setOrder(bubble->child(0), 3);
        setOrder(bubble->child(1), 4);
    }
}

/// A copy of a randomly chosen customer template at the spawn point, remembered as the newest
/// customer of the shift.
engine::Object* newCustomer(GamePlay& gamePlay) {
    std::vector<engine::Object*> templates;
    for (const GamePlay::ObjectRef& t : gamePlay.Customers)
        if (t) templates.push_back(t.get());
    engine::World& world = gamePlay.world();
    if (templates.empty()) {
        world.log().write("no customer templates on \"GamePlay\"; nobody comes");
        return nullptr;
    }
    const int pick = world.random().range(0, static_cast<int>(templates.size()));
    engine::Object& customer = world.instantiate(*templates[static_cast<std::size_t>(pick)], kSpawnPoint);
    gamePlay.temp_Customer = customer;
    gamePlay.CustomersList.push_back(customer);
    return &customer;
}

/// How many dishes customers choose from: those in play for the highest level unlocked, whatever
/// level is being played.
int dishesInPlay(engine::World& world) {
    const int highest = world.prefs().getInt(keys::level);
    if (const auto dishes = LevelTable::dishesInPlay(highest)) return *dishes;
    world.log().write("highest level " + std::to_string(highest) +
                      " is outside 1..20; customers order dishes 1 and 2");
    return 2;
}

}  // namespace

void GamePlay::items() {
    startSequence(clons());
}

engine::Sequence GamePlay::clons() {
    co_await engine::nextFrame();
    ++CustomerCounter;
    engine::Object* customer = newCustomer(*this);
    if (!customer) co_return;
    setDrawOrders(*customer, false);
    chooseDish(*customer, world().random().range(1, dishesInPlay(world()) + 1));
    customer->setName("CustomersCount" + std::to_string(CustomerCounter));
    p = true;
    // One customer a frame: the tick stops this chain once the fourth exists, before it resumes.
    startSequence(clons());
}

void GamePlay::seatInitialCustomers() {
    if (d < 0 || d > 3) return;
    bool* started[] = {&move, &move1, &move2, &move3};
    const int k = d;
    if (*started[k]) return;
    *started[k] = true;
    ++CustomerCountRuntime;
    engine::Object* customer = world().find("CustomersCount" + std::to_string(k + 1));
    engine::Object* place = CustomersPlaces[k].get();
    auto* look = spriteOf(customer);
    if (!look || !place) {
        world().log().write("customer " + std::to_string(k + 1) +
                            " cannot be seated: no such customer or place");
        return;
    }
    customer->setPosition({place->position().x, kSeatHeight, 0.0f});
    // The first comes at once; each of the others a little after the one before has sat down.
    const float delay = k == 0 ? 0.0f : world().random().range(1.0f, 2.0f);
    // The tween ends with the customer's picture, so the customer is alive whenever it completes.
    engine::tween::color(*look, engine::colors::white, kFadeIn)
        .delay(delay)
        .onComplete(*this, [this, customer, k] { arrive(*customer, true, k); });
}

void GamePlay::arrive(engine::Object& customer, bool initial, int place) {
    makeOpaque(&customer);
    if (initial) makeOpaque(customer.child(0));
    makeOpaque(customer.child(2));
    engine::Object* bubble = customer.child(3);
    makeOpaque(bubble);
    if (bubble) {
        makeOpaque(bubble->child(0));
        makeOpaque(bubble->child(1));
    }
    if (engine::Object* overlay = customer.child(2)) overlay->addComponent<BlinkEffect>();
    customer.addComponent<engine::BoxCollider2D>(kServeAreaSize, kServeAreaOffset, true);
    if (initial) {
        if (place >= 0 && place < 4)
            if (engine::Object* seat = CustomersPlaces[place].get()) customer.setParent(seat, true);
        ++d;
    }
    if (bubble) {
        bubble->addComponent<BarFilling>();
        PatienceGauge::attach(*bubble);
    }
}

void GamePlay::chooseDish(engine::Object& customer, int dish) {
    engine::Object* bubble = customer.child(3);
    auto* picture = spriteOf(bubble ? bubble->child(0) : nullptr);
    if (!picture) {
        world().log().write(customer.name() + " has no dish picture in its bubble; it orders nothing");
        return;
    }
    picture->setSprite(LevelTable::dishPicturePath(dish));
    // The tag is read back from the picture, so what the bubble shows is what the customer takes.
    customer.setTag("Salad" + picture->spriteName());
}

void GamePlay::AgainCustomersMove() {
    ++CustomerCounter;
    const bool customerShift = !coinShift();
    if (customerShift && CustomerCounter >= BtnLevel::TotleCustomer) return;
    CustomerCall();
}

void GamePlay::CustomerCall() {
    engine::Object* customer = newCustomer(*this);
    if (!customer) return;
    setDrawOrders(*customer, true);
    chooseDish(*customer, GenerateARandomNumber(dishesInPlay(world()) + 1));

    // The last free place in the order P1..P4. A place whose first customer has not sat down
    // yet is not free, though it has no child: that customer is on its way to it.
    engine::Object* seat = nullptr;
    for (int i = 0; i < 4; ++i) {
        engine::Object* place = CustomersPlaces[i].get();
        const bool awaitsFirstCustomer = i >= d;
        if (place && place->childCount() == 0 && !awaitsFirstCustomer) seat = place;
    }
    if (!seat) return;  // stays unseen at the spawn point until the shift ends
    customer->setParent(seat, false);
    customer->setLocalPosition({0.0f, 0.0f, 0.0f});
    if (auto* look = spriteOf(customer)) {
        engine::tween::color(*look, engine::colors::white, kFadeIn)
            .delay(world().random().range(0.2f, 1.0f))
            .onComplete(*this, [this, customer] { arrive(*customer, false, -1); });
    }
}

int GamePlay::GenerateARandomNumber(int limit) {
    return world().random().range(1, limit);
}
