/*
 * Holds a picture path and works out its drawn size and world rectangle, taking the catalog's
 * natural size until one is set.
 */
#include "platform/SpriteRenderer.h"

#include "platform/Object.h"
#include "platform/World.h"

namespace engine {

SpriteRenderer::SpriteRenderer(std::string sprite, int sortingOrder)
    : sprite_(std::move(sprite)), sortingOrder_(sortingOrder) {}

void SpriteRenderer::setSprite(std::string path) { sprite_ = std::move(path); }

std::string SpriteRenderer::spriteName() const { return std::string(resourceName(sprite_)); }

Vec2 SpriteRenderer::size() const {
    if (sizeSet_) return size_;
    return world().resources().naturalSize(sprite_);
}

Bounds SpriteRenderer::bounds() const {
    const Vec3 p = object().position();
    const Vec3 s = object().lossyScale();
    // The scale's sign is dropped so a mirrored object still has min below max: width 2 at scale
    // -3 gives half 3.
    const Vec2 half{size().x * std::abs(s.x) * 0.5f, size().y * std::abs(s.y) * 0.5f};
    return {{p.x - half.x, p.y - half.y}, {p.x + half.x, p.y + half.y}};
}

}  // namespace engine
