// The tutorial scene: a mock counter for two guided customer visits.
#pragma once

namespace engine {
class World;
}

void buildTutorial(engine::World& world);
void addTutorialArt(engine::World& world);
