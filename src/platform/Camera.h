// Camera: the orthographic main camera. It shows `orthographicSize` world units above and below
// its centre, at its aspect ratio, letterboxed into the screen.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

/// The part of the screen (pixels, origin top-left) where the camera's picture lands.
struct Viewport {
    float x = 0, y = 0, w = 1, h = 1;
};

class Camera : public Behaviour<Camera> {
public:
    float aspect() const { return aspect_; }
    void setAspect(float aspect) { aspect_ = aspect; }
    float orthographicSize() const { return size_; }
    void setOrthographicSize(float s) { size_ = s; }
    Color background() const { return background_; }
    void setBackground(Color c) { background_ = c; }

    Viewport viewport(Vec2 screenSize) const;
    /// Screen pixel (origin top-left) to world point; z is taken from `depth`.
    Vec3 screenToWorld(Vec2 screen, Vec2 screenSize, float depth = 0.0f) const;
    Vec2 worldToScreen(Vec3 world, Vec2 screenSize) const;
    /// Half-extents of the visible world rectangle.
    Vec2 halfExtents() const { return {size_ * aspect_, size_}; }

private:
    float aspect_ = 16.0f / 9.0f;
    float size_ = 5.0f;
    Color background_{0.98f, 0.93f, 0.82f, 1};
};

}  // namespace engine
