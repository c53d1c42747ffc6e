// ScreenshotRuntime: plays the scene without a window and writes a picture of what a player sees.
#pragma once

#include <iosfwd>
#include <string>

#include "app/Options.h"
#include "platform/Math.h"

namespace engine {
class World;
}

namespace sdl {
class AssetPack;
}

namespace desktop {

class ScreenshotRuntime {
public:
    /// Plays the scene headless for --at game seconds (or to the script's end) and writes the PNG.
    static int run(const app::Options& options, std::ostream& out, std::ostream& err);
};

/// Plays nothing: draws the world as it stands into a PNG of `size` pixels, off screen.
/// Returns false (with a one-line message in `error`) when a page it draws from does not load or
/// the file cannot be written.
bool saveScreenshot(engine::World& world, const std::string& file, engine::Vec2 size, sdl::AssetPack& assets,
                    std::string& error);

}  // namespace desktop
