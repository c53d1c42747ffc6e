#include "kitchen/SaladCollision.h"

#include <string>

#include "kitchen/BarFilling.h"
#include "kitchen/CounterSounds.h"
#include "kitchen/DishesMove.h"
#include "platform/Collider2D.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"

namespace {

/// The salad both tags name ("Salad1".."Salad10"), or 0 when they differ or name none.
int sharedSalad(const engine::Object& dish, const engine::Object& other) {
    for (int n = 1; n <= 10; ++n) {
        const std::string tag = "Salad" + std::to_string(n);
        if (dish.compareTag(tag) && other.compareTag(tag)) return n;
    }
    return 0;
}

/// 10 coins for every fifth of the bar, counted up from the band the width falls in. The bands
/// are open below and closed above, compared in the bar's own single precision.
int fifthsBonus(float width) {
    const float edges[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    if (!(width > 0.0f)) return 0;
    for (int i = 0; i < 5; ++i)
        if (width <= edges[i]) return 10 * (i + 1);
    return 0;
}

/// Salads 6 to 8 keep the customer waiting on; the others stop its patience bar.
bool stopsPatience(int salad) {
    return salad != 6 && salad != 7 && salad != 8;
}

/// Coins paid at once for taking salad `salad` with the patience bar at `width`.
int servingBonus(int salad, float width) {
    switch (salad) {
        case 8:
            return width > 0.6f && width <= 0.8f ? 40 : 0;
        case 9:
        case 10:
            return fifthsBonus(width);
        default:
            return 0;
    }
}

}  // namespace

void SaladCollision::onTriggerEnter(engine::Object& other) {
    const int salad = sharedSalad(object(), other);
    if (salad == 0) return;
    // Only a seated customer carries a patience bar in its order bubble; another dish of
    // the same salad has none.
    engine::Object* bubble = other.child(3);
    auto* patience = bubble ? bubble->getComponent<BarFilling>() : nullptr;
    if (!patience) return;

    counterSounds::play(world(), counterSounds::yum);
    engine::Object& dish = object();
    dish.removeComponent<DishesMove>();
    other.removeComponent<engine::Collider2D>();
    dish.setParent(&other, true);
    dish.removeComponent<engine::Rigidbody2D>();
    dish.removeComponent<engine::Collider2D>();
    if (stopsPatience(salad)) patience->BarStoper = false;
    engine::Object* barObject = bubble->child(1);
    auto* bar = barObject ? barObject->getComponent<engine::SpriteRenderer>() : nullptr;
    GamePlay::CollectedCoinsCount += servingBonus(salad, bar ? bar->size().x : 0.0f);

    engine::tween::localMove(dish, {-0.023f, -0.734f, 0.0f}, 0.5f);
    engine::tween::scale(dish, {0.4f, 0.3f, 0.3f}, 0.5f).onComplete(*this, [this] { createCoin(); });
}

void SaladCollision::createCoin() {
    engine::Object& dish = object();
    engine::Object* controller = world().find("GamePlay");
    auto* gamePlay = controller ? controller->getComponent<GamePlay>() : nullptr;
    if (!gamePlay || !gamePlay->GenerateCoins) {
        world().log().write("no coin template on \"GamePlay\"; " + dish.name() +
                            " was served without a coin");
        return;
    }
    const float x = dish.parent() ? dish.parent()->position().x : dish.position().x;
    engine::Object& coin = world().instantiate(*gamePlay->GenerateCoins, {x - 0.5f, 0.11f, 0.0f});
    temp_Coins = coin;
    counterSounds::play(world(), counterSounds::ping);
    if (auto* sprite = coin.getComponent<engine::SpriteRenderer>()) sprite->setSortingOrder(22);
    coin.setParent(&dish, true);
}
