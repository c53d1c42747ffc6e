/*
 * Each frame measures what every active belt piece or rigid body draws, children included, and
 * destroys those that have passed out: belts against the left edge of this object's own box
 * collider, bodies against the bottom of the main camera's view. Without a collider or a camera
 * nothing is removed.
 */
#include "minigames/ConveyorSweep.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "minigames/BeltMove.h"
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {

/// The smallest box around every picture of `root` and its children.
engine::Bounds drawnBounds(const engine::Object& root) {
    // The box starts inside out, so the first picture sets all four sides, and min staying above
    // max tells that no picture was found.
    constexpr float far = std::numeric_limits<float>::max();
    engine::Bounds box{{far, far}, {-far, -far}};
    const auto grow = [&](const engine::Object& o, const auto& self) -> void {
        if (const auto* sprite = o.getComponent<engine::SpriteRenderer>()) {
            const engine::Bounds b = sprite->bounds();
            box.min = {std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y)};
            box.max = {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y)};
        }
        for (const engine::Object* child : o.children()) self(*child, self);
    };
    grow(root, grow);
    // A root with no picture counts as a single point at its position.
    if (box.min.x > box.max.x) box = {root.position().xy(), root.position().xy()};
    return box;
}

}  // namespace

void ConveyorSweep::update() {
    const auto* zone = object().getComponent<engine::BoxCollider2D>();
    const engine::Camera* camera = world().mainCamera();
    if (!zone || !camera) return;
    // Offset and size are local to the collider, so they are scaled first: position 2, offset 0,
    // size 4 and scale 0.5 put the edge at 2 - 2 * 0.5 = 1.
    const float zoneLeft =
        object().position().x + (zone->offset().x - zone->size().x * 0.5f) * object().lossyScale().x;
    const float screenBottom = camera->object().position().y - camera->halfExtents().y;
    // Collected here and destroyed after the visit, so that no object goes while the world is
    // still being walked.
    std::vector<engine::Object*> gone;
    world().visit([&](engine::Object& o) {
        if (!o.activeInHierarchy()) return;
        const bool belt = o.getComponent<BeltMove>() != nullptr;
        const bool falling = o.getComponent<engine::Rigidbody2D>() != nullptr;
        if (!belt && !falling) return;
        const engine::Bounds box = drawnBounds(o);
        if ((belt && box.max.x < zoneLeft) || (falling && box.max.y < screenBottom)) gone.push_back(&o);
    });
    for (engine::Object* o : gone) world().destroy(*o);
}
