// MiniGameArt: the pictures and sounds of the three mini games (memory cards, drag-to-slot,
// conveyor sorting) and the frame they share (panels, bars, the home button).
#pragma once

namespace engine {
class World;
}

/// Adds every mini-game picture and sound to the world's resource catalog.
void addMiniGameArt(engine::World& world);
