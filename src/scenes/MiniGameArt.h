// MiniGameArt: the pictures and sounds of the three mini games (memory cards, drag-to-slot,
// conveyor sorting) and the frame they share (panels, bars, the home button).
#pragma once

namespace engine {
class World;
}

namespace miniGameArt {
/// The soft buzz of a miss is a full, reedy sound: played lower, it stays under the voices.
inline constexpr float buzzVolume = 0.45f;
}  // namespace miniGameArt

/// Adds every mini-game picture and sound to the world's resource catalog.
void addMiniGameArt(engine::World& world);
