#include "kitchen/CoinsRemove.h"

#include <string>

#include "frontend/BtnLevel.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"

namespace {

engine::SpriteRenderer* spriteOf(engine::Object* o) {
    return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

void hide(engine::Object* o) {
    if (auto* sprite = spriteOf(o)) sprite->setColor(engine::colors::clear);
}

void writeLabel(engine::World& world, const char* name, int value) {
    if (engine::Object* label = world.find(name))
        if (auto* text = label->getComponent<engine::Text>()) text->setText(std::to_string(value));
}

/// The customer's price by the width of its patience bar, in the bar's single precision.
int price(float width) {
    if (width > 0.0f && width <= 0.5f) return GamePlay::LessThenHalfBar;
    if (width > 0.5f && width <= 1.0f) return GamePlay::GraterThenHalfBar;
    return 0;  // an empty bar, or one a candy overfilled
}

GamePlay* gamePlayIn(engine::World& world) {
    engine::Object* controller = world.find("GamePlay");
    return controller ? controller->getComponent<GamePlay>() : nullptr;
}

}  // namespace

void CoinsRemove::update() {
    // Read straight from the input, not through the UI: nothing drawn over a coin shields it.
    const engine::Vec3 pointer = world().pointerWorld();
    if (!world().input().pointerWentDown()) return;
    auto* sprite = object().getComponent<engine::SpriteRenderer>();
    if (!sprite || !sprite->bounds().contains(pointer.xy())) return;
    engine::Object* dish = object().parent();
    engine::Object* customer = dish ? dish->parent() : nullptr;
    engine::Object* bubble = customer ? customer->child(3) : nullptr;
    if (!bubble) {
        world().log().write("coin " + object().name() +
                            " is not beside a served customer; nothing collected");
        return;
    }
    // A customer no longer at its place has been paid already, or has gone off angry; its coin
    // lingers for the leave tween but is worth nothing any more. So a coin counts once.
    if (!customer->parent()) return;
    collect(*dish, *customer, *bubble);
}

void CoinsRemove::collect(engine::Object& dish, engine::Object& customer, engine::Object& bubble) {
    if (auto* chime = object().getComponent<engine::AudioSource>()) chime->playOneShot(chime->clip());

    ++GamePlay::CustomerDone;
    writeLabel(world(), "HappyCount", GamePlay::CustomerDone);
    hide(&object());
    hide(&dish);
    hide(&bubble);
    hide(bubble.child(0));
    hide(bubble.child(1));
    const auto* bar = spriteOf(bubble.child(1));
    GamePlay::CollectedCoinsCount += price(bar ? bar->size().x : 0.0f);
    writeLabel(world(), "Coins", GamePlay::CollectedCoinsCount);

    GamePlay* gamePlay = gamePlayIn(world());
    if (gamePlay) {
        const bool coinShift = gamePlay->coinShift();
        const int target = coinShift ? BtnLevel::TotalCoins : BtnLevel::PassCustomer;
        const int progress = coinShift ? GamePlay::CollectedCoinsCount : GamePlay::CustomerDone;
        if (engine::Object* filling = world().find("FillingBar"))
            if (auto* image = filling->getComponent<engine::Image>())
                image->setFillAmount(target > 0
                                         ? (1.0f / static_cast<float>(target)) * static_cast<float>(progress)
                                         : 1.0f);  // no target: reached from the start
        writeLabel(world(), "TargetPoint", progress);
    }

    customer.setParent(nullptr, true);
    engine::World* world = &this->world();
    engine::Ref<engine::Object> leaving(customer);
    auto gone = [world, leaving] {
        if (!leaving) return;
        GamePlay* controller = gamePlayIn(*world);
        if (controller) {
            controller->AgainCustomersMove();
            std::erase(controller->CustomersList, leaving);
        }
        world->destroyImmediate(*leaving);
    };
    if (auto* look = spriteOf(&customer))
        engine::tween::color(*look, engine::colors::white, 0.1f).onComplete(gone);
    else
        gone();
}
