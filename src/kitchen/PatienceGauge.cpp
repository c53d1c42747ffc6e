/*
 * Mirrors a customer's patience bar in a larger framed gauge and puts a mood face over the
 * customer. attach builds the gauge once and hands it references to the bar, fill, face and
 * customer. From then on update polls the bar each frame and copies its position, width and alpha,
 * so nothing has to notify the gauge. When the bar can no longer be found, the gauge destroys its
 * own object.
 */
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
constexpr int kFaceOrder = 2;  ///< over the customer's own face; made clear under the rules' cross one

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
    engine::Object& face = *world.create("PatienceFace", &gauge);
    face.addComponent<engine::SpriteRenderer>("", kFaceOrder).setColor(engine::colors::clear);
    auto& self = gauge.addComponent<PatienceGauge>();
    self.bar_ = *bar;
    self.fill_ = fill;
    self.face_ = face;
    if (bubble.parent()) self.customer_ = *bubble.parent();
    // Runs once by hand, after the references are set, so the gauge already sits on the bar with
    // the right fill. With no bar reference yet, this call would destroy it.
    self.update();
}

// Blends in two halves that meet at yellow: a width of 0.75 gives the midpoint of yellow and
// green, 0.25 the midpoint of red and yellow.
engine::Color PatienceGauge::fillColor(float width) {
    const float f = std::clamp(width, 0.0f, 1.0f);
    return f >= 0.5f ? engine::lerp(kYellow, kGreen, (f - 0.5f) / 0.5f) : engine::lerp(kRed, kYellow, f / 0.5f);
}

// Both limits are strict: exactly 0.25 is still Uneasy and exactly 0.5 still Content.
PatienceGauge::Mood PatienceGauge::moodFor(float width) {
    if (width < kWorried) return Mood::Worried;
    return width < kUneasy ? Mood::Uneasy : Mood::Content;
}

std::string PatienceGauge::faceFor(const std::string& customerArt, Mood mood) {
    switch (mood) {
        case Mood::Content:
            return "";
        case Mood::Uneasy:
            return customerArt + " Uneasy";
        case Mood::Worried:
            return customerArt + " Worried";
    }
    return "";
}

void PatienceGauge::showMood(float width, bool seated) {
    engine::SpriteRenderer* face = spriteOf(face_.get());
    engine::Object* customer = customer_.get();
    engine::SpriteRenderer* body = spriteOf(customer);
    if (!face || !body || !customer->child(0)) return;
    // The rules' cross face (the customer's child 1) says more than the gauge: it shows alone.
    engine::Object* look = customer->child(0);
    const engine::SpriteRenderer* cross = spriteOf(customer->child(1));
    const bool crossShown = cross && cross->color().a > 0.0f;
    const std::string picture = faceFor(body->sprite(), moodFor(width));
    // An alpha of exactly 1 is required, so the mood face stays hidden while the customer is
    // partly faded.
    const bool show = seated && body->color().a == 1.0f && !crossShown && !picture.empty();
    if (show && face->sprite() != picture) face->setSprite(picture);
    face_->setPosition(look->position());
    face->setColor(show ? engine::colors::white : engine::colors::clear);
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
    // The gauge isn't a child of the bubble, so a hidden bubble has to be turned into alpha 0
    // here.
    const float shown = bar_->activeInHierarchy() ? bar->color().a : 0.0f;
    object().setPosition(bar_->position());
    frame->setColor({1, 1, 1, shown});
    engine::Color color = fillColor(width);
    color.a = shown;
    fill->setColor(color);
    const float w = kFillWidth * std::clamp(width, 0.0f, 1.0f);
    fill->setSize({w, kFillHeight});
    // Shifts the centred fill left by half of what it lost, which keeps its left edge in place: at
    // width 0.5, w is 0.58 and the shift -0.29.
    fill_->setLocalPosition({(w - kFillWidth) * 0.5f, 0, 0});

    showMood(width, shown == 1.0f);

    // Waits for a fully shown bar, so a hidden or fading one can't use up the single sound.
    if (!worried_ && shown == 1.0f && width > 0.0f && width < kWorried) {
        worried_ = true;
        counterSounds::play(world(), counterSounds::worried);
    }
}
