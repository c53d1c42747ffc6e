// Collider2D: the base of 2D collision shapes. A trigger reports contacts instead of colliding.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Collider2D : public Component {
public:
    using SelfType = Collider2D;
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on) {
        if (on == trigger_) return;
        trigger_ = on;
        changed();
    }
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o) {
        if (o == offset_) return;
        offset_ = o;
        changed();
    }
    /// The shape's outline in the object's local space (before scale), counter-clockwise.
    virtual std::vector<Vec2> outline() const = 0;
    /// Whether the world point lies inside the shape.
    bool overlapPoint(Vec2 world) const;

    /// A finger's target round a small shape: a box of this size (before scale) centred on the
    /// shape, where a press that hits no shape picks this one. It changes nothing the shape
    /// touches. Zero: the shape alone.
    Vec2 touchSize() const { return touchSize_; }
    void setTouchSize(Vec2 size) { touchSize_ = size; }
    /// Whether the world point lies in the touch box; as overlapPoint() without one.
    bool touchPoint(Vec2 world) const;
    /// The touch box's centre in world space.
    Vec2 touchCentre() const;

    void onDestroy() override;
    bool isA(ComponentType type) const override {
        return type == componentType<Collider2D>() || Component::isA(type);
    }

    /// Physics bookkeeping: bumped whenever the shape, its place on the object or its being a
    /// trigger really changes.
    unsigned revision() const { return revision_; }

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& o)
        : Component(o), trigger_(o.trigger_), offset_(o.offset_), touchSize_(o.touchSize_) {}
    void changed() { ++revision_; }

private:
    bool trigger_ = false;
    Vec2 offset_{};
    Vec2 touchSize_{};
    unsigned revision_ = 0;
};

}  // namespace engine
