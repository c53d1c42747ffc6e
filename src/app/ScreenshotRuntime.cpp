/*
 * Plays a session without a window for a stretch of game time or to the script's end, then saves
 * the picture and reports through the exit code. Missing assets or an unreadable script end the
 * run before anything is played.
 */
#include "app/ScreenshotRuntime.h"

#include <ostream>
#include <string>

#include "app/Session.h"
#include "desktop/AssetPack.h"
#include "desktop/DesktopRuntime.h"

namespace app {

int ScreenshotRuntime::run(const Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto assets = desktop::AssetPack::openBesideProgram(error);
    if (!assets) {
        err << "saladbar: " << error << '\n';
        return 1;
    }
    auto script = Session::readScript(options, err);
    if (const int* exitCode = std::get_if<int>(&script)) return *exitCode;
    Session session(options, std::get<Script>(std::move(script)), out);
    engine::World& world = session.world();
    // The same size goes to saveScreenshot below, so play and picture agree on the screen.
    world.system().setScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    ScriptRunner& runner = session.script();
    if (options.at) {
        const double until = world.time().unscaledTime + *options.at;
        // The 1e-9 absorbs rounding in the summed frame times, which could otherwise add a frame.
        // A script that ends early leaves the world stepping alone.
        while (world.time().unscaledTime + 1e-9 < until && !world.system().quitRequested()) {
            if (!runner.finished())
                runner.stepFrame();
            else
                world.step(options.dt);
        }
    } else {
        runner.run();
    }
    if (!desktop::saveScreenshot(world, options.screenshot->string(),
                                 {static_cast<float>(options.width), static_cast<float>(options.height)}, *assets,
                                 error)) {
        err << "saladbar: " << error << '\n';
        return 1;
    }
    // Failed checks still leave a picture behind; only the exit code tells.
    return runner.failed() == 0 ? 0 : 1;
}

}  // namespace app
