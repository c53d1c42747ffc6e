// MiniGameArt: the pictures and sounds of the three mini games (memory cards, drag-to-slot,
// conveyor sorting) and the frame they share (panels, bars, the home button).
#pragma once

#include "platform/Math.h"

namespace engine {
class World;
}

/// Adds every mini-game picture and sound to the world's resource catalog.
void addMiniGameArt(engine::World& world);

/// The mini games' result board: one card from under the ribbon down round its button.
inline constexpr engine::Vec2 kResultBoard{9.0f, 7.2f};
/// The home button of the mini games and the tutorial.
inline constexpr engine::Vec2 kHomeButton{1.3f, 1.3f};
