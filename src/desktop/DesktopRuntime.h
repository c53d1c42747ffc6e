// DesktopRuntime: the game in a window, on the shared front end's clock (sdl::Host), at the
// display's pace or 60 frames a second where presenting does not wait; mouse and touch as one
// pointer, Escape/Backspace/back as the back key, F11 for full screen, pause while minimised or
// hidden. Can record the session as a play script.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace sdl {
class AssetPack;
}

namespace desktop {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string recordFile;    ///< write the player's input as a play script here ("" for none)
    std::string recordHeader;  ///< the options to replay with, written as the script's "# args:" line
    std::vector<std::pair<std::string, int>> recordPrefs;  ///< the store at the start (keys spelled for a script)
};

/// Whether a window can be opened here (a display, or a video driver that needs none).
bool displayAvailable();

/// Runs the game, drawn and heard through `assets`, until the window closes or the game quits.
/// Returns the process exit code: 1, with one line on stderr, when a page of `assets` does not load.
int runWindow(engine::World& world, const WindowOptions& options, sdl::AssetPack& assets);

}  // namespace desktop
