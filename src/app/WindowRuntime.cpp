/*
 * Plays the game in a desktop window: it checks for a display, opens the assets and reads the
 * script, then builds the Session and hands its world to the window loop. Each of those first
 * three steps can end the run with an exit code before the session exists.
 */
#include "app/WindowRuntime.h"

#include <ostream>
#include <sstream>

#include "app/Session.h"
#include "app/StateDump.h"
#include "desktop/AssetPack.h"
#include "desktop/DesktopRuntime.h"

namespace app {

namespace {

/// The options a recorded session replays with under the headless driver.
std::string replayArguments(const Options& o) {
    std::ostringstream args;
    // The seed and the ads outcome are always written, the rest only when set: level 3 with no
    // scene adds just --level 3.
    args << "--seed " << o.seed << " --ads " << outcomeName(o.adsOutcome());
    if (o.level) args << " --level " << *o.level;
    if (o.scene) args << " --scene " << *o.scene;
    if (o.offline) args << " --offline";
    return args.str();
}

}  // namespace

int WindowRuntime::run(const Options& options, std::ostream& out, std::ostream& err) {
    if (!desktop::displayAvailable()) {
        err << "saladbar: no display here; use --headless to play a script or --screenshot FILE.png for a "
               "picture\n";
        return 1;
    }
    std::string error;
    const auto assets = desktop::AssetPack::openBesideProgram(error);
    if (!assets) {
        err << "saladbar: " << error << '\n';
        return 1;
    }
    auto script = Session::readScript(options, err);
    // readScript yields either a Script or an exit code, and the code is passed on unchanged.
    if (const int* exitCode = std::get_if<int>(&script)) return *exitCode;
    Session session(options, std::get<Script>(std::move(script)), out);

    desktop::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    if (options.record) {
        window.recordFile = options.record->string();
        window.recordHeader = replayArguments(options);
        // The store as it stood, so the replay starts from the same progress.
        for (const auto& [key, value] : session.world().prefs().values())
            window.recordPrefs.emplace_back(scriptWord(key), value);
    }
    const int code = desktop::runWindow(session.world(), window, *assets);
    // Runs once the window loop has returned, so the dump shows the world as play left it.
    if (options.dump) StateDump::writeWorld(out, session.world());
    return code;
}

}  // namespace app
