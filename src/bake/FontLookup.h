// FontLookup: finds the font files the bake draws with and copies into the asset folder, through
// fontconfig by family. The game itself never looks fonts up: it opens the copies.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdl/FontSet.h"

namespace bake {

/// Which families to look for, best first. The defaults are what the game ships with.
struct FontChoice {
    std::string emojiFamily = "Noto Color Emoji";
    std::vector<std::string> textFamilies = {"Comic Neue", "DejaVu Sans"};
};

using LogFn = std::function<void(const std::string&)>;

/// The installed files for `choice`: the first text family that has a font, else fontconfig's
/// sans-serif; "" where nothing fits. `log` gets one line per missing font or fallback.
sdl::FontFiles findFonts(const FontChoice& choice, const LogFn& log);

/// The fonts of `choice`, found and opened.
std::unique_ptr<sdl::FontSet> openFonts(const FontChoice& choice, const LogFn& log);

}  // namespace bake
