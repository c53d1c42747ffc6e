#include "platform/PolygonCollider2D.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"

namespace engine {

void PolygonCollider2D::awake() {
    if (!points_.empty()) return;
    // Shaped after the picture: its drawn rectangle with the corners cut, close to a rounded tile.
    Vec2 size{1, 1};
    if (auto* s = object().getComponent<SpriteRenderer>()) size = s->size();
    else if (auto* i = object().getComponent<Image>()) size = i->size();
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    const float cut = 0.15f * std::min(hx, hy);
    setPoints({{-hx + cut, -hy}, {hx - cut, -hy}, {hx, -hy + cut}, {hx, hy - cut},
               {hx - cut, hy}, {-hx + cut, hy}, {-hx, hy - cut}, {-hx, -hy + cut}});
}

}  // namespace engine
