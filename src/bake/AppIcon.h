// AppIcon: the game's icon for home screens, launchers and the desktop's menus: the salad bowl of
// the game's own pictures on its brown, as PNG files at the sizes the platforms ask for.
#pragma once

#include <filesystem>
#include <string>

namespace sdl {
class FontSet;
}

namespace bake {

/// Writes icon-180.png, icon-192.png, icon-512.png and icon-maskable-512.png (the picture inside
/// the middle 80 %, which a launcher may cut to any shape) into `folder`. False with one line in
/// `error`.
bool bakeAppIcons(const sdl::FontSet& fonts, const std::filesystem::path& folder, std::string& error);

}  // namespace bake
