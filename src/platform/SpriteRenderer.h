// SpriteRenderer: draws a picture in the world, in sorting order.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

/// World-space axis-aligned rectangle.
struct Bounds {
    Vec2 min;
    Vec2 max;
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

class SpriteRenderer : public Behaviour<SpriteRenderer> {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite, int sortingOrder = 0);

    const std::string& sprite() const { return sprite_; }
    /// Sets the picture; the drawn size becomes the picture's natural size unless one was set.
    void setSprite(std::string path);
    /// The picture's name: the last element of its path.
    std::string spriteName() const;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    /// Drawn size in world units before the object's scale (the patience bar's width lives here).
    Vec2 size() const;
    void setSize(Vec2 size) { size_ = size; sizeSet_ = true; }

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    /// World rectangle covered by the picture, the object's scale included.
    Bounds bounds() const;

private:
    std::string sprite_;
    Color color_ = colors::white;
    Vec2 size_{1, 1};
    bool sizeSet_ = false;
    int sortingOrder_ = 0;
};

}  // namespace engine
