// ConveyorScene: scene 5, the conveyor sorting game.
#pragma once

namespace engine {
class World;
}

void buildConveyorScene(engine::World& world);
