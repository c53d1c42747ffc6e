/*
 * Moves the owning object in x and y, keeping its z.
 */
#include "platform/Rigidbody2D.h"

#include "platform/Object.h"

namespace engine {

void Rigidbody2D::movePosition(Vec2 target) {
    const Vec3 p = object().position();
    object().setPosition({target.x, target.y, p.z});
}

}  // namespace engine
