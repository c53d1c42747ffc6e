/*
 * Sets up a windowed game and hands it to runWindow. It first makes sure that a display, the
 * assets and the script are there, and returns an exit code early if one is not. A Session then
 * owns the world, and the options are copied into WindowOptions, with replay data when recording
 * is on.
 */
#include "desktop/WindowRuntime.h"

#include <ostream>
#include <sstream>

#include "app/Session.h"
#include "desktop/DesktopRuntime.h"
#include "driver/StateDump.h"
#include "sdl/AssetPack.h"

namespace desktop {

namespace {

/// The options a recorded session replays with under the headless driver.
std::string replayArguments(const app::Options& o) {
    // Seed and ad outcome are written every time, the rest only when set: level 3 while offline
    // adds " --level 3 --offline".
    std::ostringstream args;
    args << "--seed " << o.seed << " --ads " << app::outcomeName(o.adsOutcome());
    if (o.level) args << " --level " << *o.level;
    if (o.scene) args << " --scene " << *o.scene;
    if (o.offline) args << " --offline";
    return args.str();
}

}  // namespace

int WindowRuntime::run(const app::Options& options, std::ostream& out, std::ostream& err) {
    if (!displayAvailable()) {
        err << "saladbar: no display here; use --headless to play a script or --screenshot FILE.png for a "
               "picture\n";
        return 1;
    }
    std::string error;
    const auto assets = sdl::AssetPack::openBesideProgram(error);
    if (!assets) {
        err << "saladbar: " << error << '\n';
        return 1;
    }
    auto script = app::Session::readScript(options, err);
    // readScript gives either a script or an exit code; the int must be ruled out before std::get
    // takes the script.
    if (const int* exitCode = std::get_if<int>(&script)) return *exitCode;
    app::Session session(options, std::get<driver::Script>(std::move(script)), out);

    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    if (options.record) {
        window.recordFile = options.record->string();
        window.recordHeader = replayArguments(options);
        // The store as it stood, so the replay starts from the same progress.
        for (const auto& [key, value] : session.world().prefs().values())
            window.recordPrefs.emplace_back(driver::scriptWord(key), value);
    }
    // Returns once play is over, so the dump below shows the final world, whatever the exit code.
    const int code = runWindow(session.world(), window, *assets);
    if (options.dump) driver::StateDump::writeWorld(out, session.world());
    return code;
}

}  // namespace desktop
