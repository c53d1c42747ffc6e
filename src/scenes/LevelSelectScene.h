// LevelSelectScene: scene 1, the twenty level buttons and the loading overlay.
#pragma once

namespace engine {
class World;
}

void buildLevelSelection(engine::World& world);
