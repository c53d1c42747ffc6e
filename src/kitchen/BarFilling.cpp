/*
 * Runs a customer's patience down by narrowing the bar sprite at child 1, whose width is itself
 * the patience left. An update sends the customer away once the width is used up; until then it
 * starts the warning when the width is low and shrinks the bar. Leaving counts a miss, hides the
 * bar and detaches the customer, then after a short tween takes it off the list and calls
 * AgainCustomersMove.
 */
#include "kitchen/BarFilling.h"

#include <string>

#include "kitchen/BlinkEffect.h"
#include "kitchen/CounterSounds.h"
#include "platform/Collider2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"

namespace {

// Width per second of game time: a bar refilled by a candy (1.035) lasts 17.25 s.
constexpr float kShrinkPerSecond = 0.06f;
// About half a second of patience: long enough for the warning to be seen before the leave.
constexpr float kLowPatience = 0.029166119f;
constexpr float kBarHeight = 0.16f;
constexpr engine::Color kRedTint = BlinkEffect::kRed;

engine::SpriteRenderer* spriteOf(engine::Object* o) {
    return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

void fadeTo(engine::Object* o, engine::Color to) {
    if (auto* sprite = spriteOf(o)) engine::tween::color(*sprite, to, 1.0f);
}

void hide(engine::Object* o) {
    if (auto* sprite = spriteOf(o)) sprite->setColor(engine::colors::clear);
}

}  // namespace

void BarFilling::update() {
    if (!BarStoper) return;
    engine::Object* customer = object().parent();
    engine::SpriteRenderer* bar = spriteOf(object().child(1));
    if (!customer || !bar) {
        world().log().write("patience bar on " + object().name() +
                            " needs a customer above it and a bar at child 1; it stays still");
        BarStoper = false;
        return;
    }
    const float width = bar->size().x;
    // The last step may overshoot: 0.0005 less 0.001 leaves -0.0005, so negative widths must count
    // as run out too.
    if (width <= 0.0f) {
        leaveAngry(*customer);
        return;
    }
    if (width < kLowPatience) lowPatience(*customer);
    bar->setSize({width - kShrinkPerSecond * world().time().deltaTime, kBarHeight});
}

void BarFilling::lowPatience(engine::Object& customer) {
    // Given again every frame while low: the tweens all head for the same colours.
    fadeTo(customer.child(1), engine::colors::white);
    fadeTo(customer.child(2), kRedTint);
    // The blink starts once per bar; starting it every low frame would pile up red sequences on
    // the same overlay.
    if (blinkstoper) {
        if (engine::Object* overlay = customer.child(2))
            if (auto* blink = overlay->getComponent<BlinkEffect>())
                blink->startSequence(blink->RedBlinkCall());
        blinkstoper = false;
    }
    fadeTo(customer.child(4), engine::colors::white);
}

void BarFilling::leaveAngry(engine::Object& customer) {
    counterSounds::play(world(), counterSounds::grumble);
    ++GamePlay::CustomerMiss;
    hide(&object());
    hide(object().child(0));
    hide(object().child(1));
    if (engine::Object* label = world().find("AngryCount"))
        if (auto* text = label->getComponent<engine::Text>())
            text->setText(std::to_string(GamePlay::CustomerMiss));
    customer.setTag("Untagged");
    customer.removeComponent<engine::Collider2D>();
    // CoinsRemove ignores a coin whose customer has no parent, so detaching here keeps a customer
    // counted as missed from also paying.
    customer.setParent(nullptr, true);
    engine::World* world = &this->world();
    engine::Ref<engine::Object> leaving(customer);
    // Holds the world and a Ref instead of this, since the customer and its bar may be gone when
    // the tween ends.
    auto gone = [world, leaving] {
        if (!leaving) return;
        engine::Object* controller = world->find("GamePlay");
        auto* gamePlay = controller ? controller->getComponent<GamePlay>() : nullptr;
        if (gamePlay) std::erase(gamePlay->CustomersList, leaving);
        world->destroy(*leaving, 0.1f);
        if (gamePlay) gamePlay->AgainCustomersMove();
    };
    if (auto* sprite = spriteOf(&customer))
        engine::tween::color(*sprite, engine::colors::white, 0.1f).onComplete(gone);
    else
        gone();
    // The width stays at or below zero, so a bar still running would count the same miss again
    // next frame.
    BarStoper = false;
}
