/*
 * Blinks the overlay by painting its sprite in endless sequences, white from awake on and red
 * after RedBlinkCall. Both loops write the same colour, so the white one is stopped through its
 * kept id before the red one starts.
 */
#include "kitchen/BlinkEffect.h"

#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {
// Same red channels at zero alpha, so the dark half of the red blink differs from the lit half in
// alpha alone.
constexpr engine::Color kRedClear{BlinkEffect::kRed.r, BlinkEffect::kRed.g, BlinkEffect::kRed.b, 0.0f};
}  // namespace

void BlinkEffect::awake() {
    white_ = startSequence(blinkEffect());
}

engine::Sequence BlinkEffect::blinkEffect() {
    for (;;) {
        paint(engine::colors::clear);
        time = world().random().range(0.0f, 1.0f);
        co_await engine::wait(time);
        paint(engine::colors::white);
        time = world().random().range(0.0f, 1.0f);
        co_await engine::wait(time);
    }
}

engine::Sequence BlinkEffect::RedBlinkCall() {
    stopSequence(white_);
    co_await engine::wait(0.1f);
    paint(kRedClear);
    startSequence(blinkEffectRed());
}

engine::Sequence BlinkEffect::blinkEffectRed() {
    for (;;) {
        paint(kRedClear);
        co_await engine::wait(world().random().range(2.0f, 3.0f));
        paint(kRed);
        co_await engine::wait(world().random().range(2.0f, 3.0f));
    }
}

void BlinkEffect::paint(engine::Color color) {
    if (auto* sprite = object().getComponent<engine::SpriteRenderer>()) sprite->setColor(color);
}
