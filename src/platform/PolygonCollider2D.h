// PolygonCollider2D: a convex polygon collider, or one shaped after the object's sprite.
#pragma once

#include <vector>

#include "platform/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Behaviour<PolygonCollider2D, Collider2D> {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> points) : points_(std::move(points)) {}

    /// With no points given, the collider takes the outline of the object's sprite when it awakes.
    void awake() override;
    void setPoints(std::vector<Vec2> points) {
        if (points == points_) return;
        points_ = std::move(points);
        changed();
    }
    std::vector<Vec2> outline() const override { return points_; }

private:
    std::vector<Vec2> points_;
};

}  // namespace engine
