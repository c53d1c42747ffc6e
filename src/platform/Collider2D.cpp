/*
 * Places the outline by offset, then scale, then object position at each query, so moving the
 * object needs no update here. The touch test uses a box instead, and falls back to the outline
 * when either side is not positive. Destruction counts as a change and bumps the revision.
 */
#include "platform/Collider2D.h"

#include <cmath>

#include "platform/Object.h"

namespace engine {

bool Collider2D::overlapPoint(Vec2 world) const {
    const std::vector<Vec2> shape = outline();
    if (shape.size() < 3) return false;
    const Vec3 p = object().position();
    const Vec3 s = object().lossyScale();
    // Point in polygon by crossings, in world space.
    bool inside = false;
    const std::size_t n = shape.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a{p.x + (shape[i].x + offset_.x) * s.x, p.y + (shape[i].y + offset_.y) * s.y};
        const Vec2 b{p.x + (shape[j].x + offset_.x) * s.x, p.y + (shape[j].y + offset_.y) * s.y};
        // The first test passes only when a.y and b.y differ, so the division is never by zero.
        if ((a.y > world.y) != (b.y > world.y) && world.x < (b.x - a.x) * (world.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

Vec2 Collider2D::touchCentre() const {
    const Vec3 p = object().position();
    const Vec3 s = object().lossyScale();
    return {p.x + offset_.x * s.x, p.y + offset_.y * s.y};
}

bool Collider2D::touchPoint(Vec2 world) const {
    if (touchSize_.x <= 0 || touchSize_.y <= 0) return overlapPoint(world);
    const Vec3 s = object().lossyScale();
    const Vec2 c = touchCentre();
    // Twice the distance against the full side: size 1 at scale -2 reaches 1 unit each way, edge
    // included.
    return std::abs(world.x - c.x) * 2 <= touchSize_.x * std::abs(s.x) &&
           std::abs(world.y - c.y) * 2 <= touchSize_.y * std::abs(s.y);
}

void Collider2D::onDestroy() { changed(); }

}  // namespace engine
