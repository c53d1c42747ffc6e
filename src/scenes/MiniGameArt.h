// MiniGameArt: the pictures and sounds of the three mini games (memory cards, drag-to-slot,
// conveyor sorting) and the frame they share (panels, bars, the home button).
#pragma once

#include "platform/Math.h"

namespace engine {
class World;
}

#include <string>

namespace miniGameArt {
/// The soft buzz of a miss is a full, reedy sound: played lower, it stays under the voices.
inline constexpr float buzzVolume = 0.45f;
/// What each game asks for, written on its intro board and said aloud.
inline constexpr const char* memoryIntro = "Find the pairs!";
inline constexpr const char* dragIntro = "Put each animal on its shadow!";
inline constexpr const char* conveyorIntro = "Put the food in its bucket!";
/// The clip that says an intro's text.
inline std::string introClip(const char* text) { return std::string("Say/") + text; }
}  // namespace miniGameArt

/// Adds every mini-game picture and sound to the world's resource catalog.
void addMiniGameArt(engine::World& world);

/// The mini games' result board: one card from under the ribbon down round its button.
inline constexpr engine::Vec2 kResultBoard{9.0f, 7.2f};
/// The home button of the mini games and the tutorial.
inline constexpr engine::Vec2 kHomeButton{1.3f, 1.3f};
