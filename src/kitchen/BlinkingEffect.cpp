#include "kitchen/BlinkingEffect.h"

#include "kitchen/BlinkEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

void BlinkingEffect::awake() {
    startSequence(blinkEffect());
}

engine::Sequence BlinkingEffect::blinkEffect() {
    for (;;) {
        // The tint is chosen once a round, so a change of ChangeClr shows from the next round on
        // and never splits one blink into two colours.
        const engine::Color tint = ChangeClr ? BlinkEffect::kRed : engine::colors::white;
        paint(tint, 0.0f);
        time = world().random().range(0.0f, 1.0f);
        co_await engine::wait(time);
        paint(tint, 1.0f);
        time = world().random().range(0.0f, 1.0f);
        co_await engine::wait(time);
    }
}

void BlinkingEffect::paint(engine::Color tint, float alpha) {
    tint.a = alpha;
    if (auto* sprite = object().getComponent<engine::SpriteRenderer>()) sprite->setColor(tint);
}
