/*
 * Works out a UI image's resource name, its fill limited to 0..1, and its world rectangle, centred
 * on the object.
 */
#include "platform/Image.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Resources.h"

namespace engine {

Image::Image(std::string sprite, Vec2 size) : sprite_(std::move(sprite)), size_(size) {}

std::string Image::spriteName() const { return std::string(resourceName(sprite_)); }

void Image::setFillAmount(float amount) { fill_ = std::clamp(amount, 0.0f, 1.0f); }

Bounds Image::bounds() const {
    const Vec3 p = object().position();
    const Vec3 s = object().lossyScale();
    // Mirrored objects have a negative scale, which would swap the minimum and maximum corners:
    // width 4 at scale -0.5 gives a half-width of 1, not -1.
    const Vec2 half{size_.x * std::abs(s.x) * 0.5f, size_.y * std::abs(s.y) * 0.5f};
    return {{p.x - half.x, p.y - half.y}, {p.x + half.x, p.y + half.y}};
}

}  // namespace engine
