#include "platform/Camera.h"

#include "platform/Object.h"

namespace engine {

Viewport Camera::viewport(Vec2 screen) const {
    // Letterbox: the largest rectangle of the camera's aspect that fits the screen, centred.
    float w = screen.x;
    float h = screen.x / aspect_;
    if (h > screen.y) {
        h = screen.y;
        w = screen.y * aspect_;
    }
    return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

Vec3 Camera::screenToWorld(Vec2 screen, Vec2 screenSize, float depth) const {
    const Viewport v = viewport(screenSize);
    const Vec3 c = object().position();
    const Vec2 half = halfExtents();
    const float u = (screen.x - v.x) / v.w;  // 0 at the left edge, 1 at the right
    const float t = (screen.y - v.y) / v.h;  // 0 at the top, 1 at the bottom
    return {c.x - half.x + u * 2.0f * half.x, c.y + half.y - t * 2.0f * half.y, depth};
}

Vec2 Camera::worldToScreen(Vec3 world, Vec2 screenSize) const {
    const Viewport v = viewport(screenSize);
    const Vec3 c = object().position();
    const Vec2 half = halfExtents();
    const float u = (world.x - (c.x - half.x)) / (2.0f * half.x);
    const float t = ((c.y + half.y) - world.y) / (2.0f * half.y);
    return {v.x + u * v.w, v.y + t * v.h};
}

}  // namespace engine
