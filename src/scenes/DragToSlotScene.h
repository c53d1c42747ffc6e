// DragToSlotScene: scene 4, the drag-to-slot game.
#pragma once

namespace engine {
class World;
}

void buildDragToSlotScene(engine::World& world);
