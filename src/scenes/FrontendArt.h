// FrontendArt: the pictures and sounds of the main menu and the level selection.
#pragma once

namespace engine {
class World;
}

/// Registers the front end's pictures ("Selection/...", "MainMenu/...") and sounds.
void addFrontendArt(engine::World& world);

namespace frontendArt {
inline constexpr const char* buttonClick = "ButtonClick";
inline constexpr const char* music = "MenuMusic";
}  // namespace frontendArt
