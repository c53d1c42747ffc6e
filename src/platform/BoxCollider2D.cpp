/*
 * Sets up a rectangle collider and derives its four corners from its size, centred on the local
 * origin; overlapPoint() adds the offset.
 */
#include "platform/BoxCollider2D.h"

namespace engine {

BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 offset, bool trigger) : size_(size) {
    setOffset(offset);
    setTrigger(trigger);
}

std::vector<Vec2> BoxCollider2D::outline() const {
    const float hx = size_.x * 0.5f;
    const float hy = size_.y * 0.5f;
    return {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
}

}  // namespace engine
