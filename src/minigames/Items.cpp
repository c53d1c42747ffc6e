/*
 * Moves the item left by speed times frame time, the same step BeltMove takes.
 */
#include "minigames/Items.h"

#include "platform/Object.h"
#include "platform/World.h"

void Items::update() {
    object().setPosition(object().position() - engine::Vec3{SpeedRoad * world().time().deltaTime, 0, 0});
}
