/*
 * Shifts its object left each frame by speed times frame time, so the pace does not depend on the
 * frame rate.
 */
#include "minigames/BeltMove.h"

#include "platform/Object.h"
#include "platform/World.h"

void BeltMove::update() {
    object().setPosition(object().position() - engine::Vec3{SpeedRoad * world().time().deltaTime, 0, 0});
}
