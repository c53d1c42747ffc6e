#include "kitchen/DragCandys.h"

#include <string>

#include "kitchen/CounterSounds.h"
#include "platform/Collider2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {

constexpr float kReach = 1.5f;       ///< how close to a place a candy must be held
constexpr int kHeldOrder = 100;      ///< drawn above the counter while held
constexpr float kRefilled = 1.035f;  ///< a little over a full bar

engine::SpriteRenderer* spriteOf(engine::Object* o) {
    return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

void paint(engine::Object* o, engine::Color color) {
    if (auto* sprite = spriteOf(o)) sprite->setColor(color);
}

}  // namespace

void DragCandys::awake() {
    Pos = object().localPosition();
    if (auto* sprite = spriteOf(&object())) Sort = sprite->sortingOrder();
}

void DragCandys::onPointerDown() {
    const engine::Vec3 pointer = world().pointerWorld(screenPoint.z);
    offset = object().position() - pointer;
    if (auto* sprite = spriteOf(&object())) sprite->setSortingOrder(kHeldOrder);
    if (!ActionDownEvent.empty()) ActionDownEvent.notify();
}

void DragCandys::onPointerDrag() {
    const engine::Vec3 held = world().pointerWorld(screenPoint.z) + offset;
    object().setPosition({held.x, held.y, 0.0f});
    for (int i = 1; i <= 4; ++i) {
        engine::Object* place = world().find("P" + std::to_string(i));
        obj = place;
        if (!place) continue;
        dist = engine::distanceXY(object().position(), place->position());
        engine::Object* customer = place->child(0);
        const auto* look = spriteOf(customer);
        // A customer still fading in at its place is not seated yet and is not fed.
        if (dist < kReach && customer && look && look->color().a == 1.0f) feed(*customer);
    }
    if (!ActionMoveEvent.empty()) ActionMoveEvent.notify();
}

void DragCandys::onPointerUp() {
    world().input().setCursorVisible(true);
    if (auto* sprite = spriteOf(&object())) sprite->setSortingOrder(Sort);
    object().setLocalPosition(Pos);
    if (!ActionUpEvent.empty()) ActionUpEvent.notify();
}

void DragCandys::feed(engine::Object& customer) {
    // Used up: nothing can pick the candy again, and it stays hidden where it was eaten. The
    // drag step goes on, so one candy held between two customers feeds both.
    counterSounds::play(world(), counterSounds::munch);
    object().removeComponent(*this);
    object().removeComponent<engine::Collider2D>();
    paint(&object(), engine::colors::clear);
    if (engine::Object* bubble = customer.child(3))
        if (auto* bar = spriteOf(bubble->child(1))) bar->setSize({kRefilled, 0.16f});
    paint(customer.child(0), engine::colors::white);
    paint(customer.child(1), engine::colors::clear);
}
