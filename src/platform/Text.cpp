/*
 * Stores a label's text and box, and computes its world rectangle around the object's position,
 * using absolute scale so mirroring cannot invert it.
 */
#include "platform/Text.h"

#include "platform/Object.h"

namespace engine {

Text::Text(std::string text, float fontSize, Vec2 size) : text_(std::move(text)), fontSize_(fontSize), size_(size) {}

Bounds Text::bounds() const {
    const Vec3 p = object().position();
    const Vec3 s = object().lossyScale();
    const Vec2 half{size_.x * std::abs(s.x) * 0.5f, size_.y * std::abs(s.y) * 0.5f};
    return {{p.x - half.x, p.y - half.y}, {p.x + half.x, p.y + half.y}};
}

}  // namespace engine
