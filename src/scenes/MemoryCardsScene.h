// MemoryCardsScene: scene 3, the memory card game.
#pragma once

namespace engine {
class World;
}

void buildMemoryCardsScene(engine::World& world);
