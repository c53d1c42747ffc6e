#include "kitchen/DishesMove.h"

#include "platform/Rigidbody2D.h"
#include "platform/World.h"

// Whatever the template held, every dish rides at the same pace, so the time a dish needs to
// reach a place is the same on every level.
void DishesMove::awake() {
    SpeedRoad = 1.5f;
}

void DishesMove::fixedUpdate() {
    auto* body = object().getComponent<engine::Rigidbody2D>();
    if (!body) return;
    const engine::Vec2 at = object().position().xy();
    body->movePosition({at.x + SpeedRoad * world().time().fixedDeltaTime, at.y});
}
