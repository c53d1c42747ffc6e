// ScreenshotRuntime: plays the scene without a window and writes a picture of what a player sees.
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace app {

class ScreenshotRuntime {
public:
    /// Plays the scene headless for --at game seconds (or to the script's end) and writes the PNG.
    static int run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
