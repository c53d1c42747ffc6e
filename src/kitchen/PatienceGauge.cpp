#include "kitchen/PatienceGauge.h"

#include <algorithm>

#include "kitchen/CounterSounds.h"
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {

constexpr const char* kFrame = "GamePlay/Customers/Gauge Frame";
constexpr const char* kFill = "GamePlay/Customers/Gauge Fill";
constexpr float kFillWidth = 1.16f;  ///< the fill of a full bar, inside the frame
constexpr float kFillHeight = 0.26f;
constexpr int kOrder = 4;  ///< the bar's own: drawn just after it, over it

constexpr engine::Color kGreen{0.3f, 0.8f, 0.3f, 1};
constexpr engine::Color kYellow{1.0f, 0.84f, 0.2f, 1};
constexpr engine::Color kRed{0.92f, 0.22f, 0.18f, 1};

engine::SpriteRenderer* spriteOf(engine::Object* o) {
    return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

void PatienceGauge::attach(engine::Object& bubble) {
    engine::Object* bar = bubble.child(1);
    if (!bar) return;
    engine::World& world = bubble.world();
    engine::Object& gauge = world.create("PatienceGauge");
    gauge.addComponent<engine::SpriteRenderer>(kFrame, kOrder);
    engine::Object& fill = *world.create("PatienceFill", &gauge);
    fill.addComponent<engine::SpriteRenderer>(kFill, kOrder);
    auto& self = gauge.addComponent<PatienceGauge>();
    self.bar_ = *bar;
    self.fill_ = fill;
    self.update();
}

engine::Color PatienceGauge::fillColor(float width) {
    const float f = std::clamp(width, 0.0f, 1.0f);
    return f >= 0.5f ? engine::lerp(kYellow, kGreen, (f - 0.5f) / 0.5f) : engine::lerp(kRed, kYellow, f / 0.5f);
}

void PatienceGauge::update() {
    engine::SpriteRenderer* bar = spriteOf(bar_.get());
    engine::SpriteRenderer* frame = spriteOf(&object());
    engine::SpriteRenderer* fill = spriteOf(fill_.get());
    if (!bar || !frame || !fill) {
        world().destroy(object());
        return;
    }
    const float width = bar->size().x;
    const float shown = bar_->activeInHierarchy() ? bar->color().a : 0.0f;
    object().setPosition(bar_->position());
    frame->setColor({1, 1, 1, shown});
    engine::Color color = fillColor(width);
    color.a = shown;
    fill->setColor(color);
    const float w = kFillWidth * std::clamp(width, 0.0f, 1.0f);
    fill->setSize({w, kFillHeight});
    fill_->setLocalPosition({(w - kFillWidth) * 0.5f, 0, 0});

    if (!worried_ && shown == 1.0f && width > 0.0f && width < kWorried) {
        worried_ = true;
        counterSounds::play(world(), counterSounds::worried);
    }
}
