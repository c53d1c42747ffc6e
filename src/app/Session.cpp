/*
 * Builds the world for a run and opens its first scene. Callers use readScript first, so a script
 * that cannot be read or parsed ends the run before a world exists. The constructor then fills the
 * store and sets the device, prepares the game, and leaves the choice of scene to openFirstScene
 * as its last step.
 */
#include "app/Session.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "frontend/SelectionS.h"
#include "scenes/GameSetup.h"

namespace app {

namespace {
constexpr int kUsageError = 2;
}

std::variant<driver::Script, int> Session::readScript(const Options& options, std::ostream& err) {
    if (!options.script) return driver::Script{};
    std::ifstream file(*options.script, std::ios::binary);
    const std::string text = file ? std::string(std::istreambuf_iterator<char>(file), {}) : std::string();
    // An empty file does open, so it is not reported as unreadable and goes to the parser as empty
    // text.
    if (!file.is_open() || file.bad()) {
        err << "saladbar: cannot read the script " << options.script->string() << '\n';
        return kUsageError;
    }
    auto parsed = driver::Script::parse(text);
    if (auto* error = std::get_if<driver::ScriptError>(&parsed)) {
        err << error->message() << '\n';
        return kUsageError;
    }
    return std::get<driver::Script>(std::move(parsed));
}

Session::Session(const Options& options, driver::Script script, std::ostream& out, const PrefValues& carried)
    : world_(options.seed), runner_(world_, std::move(script), options.dt, out) {
    for (const auto& [lowest, sink] : options.logSinks) world_.log().addSink(lowest, sink);
    // The store and the device come first: the persistent objects and the first scene read them
    // as they wake.
    if (options.prefs) world_.setPrefs(engine::Prefs(*options.prefs, &world_.log()));
    // Written after setPrefs, which would otherwise replace the store they went into, and before
    // the script's leading prefs, which come last.
    for (const auto& [key, value] : carried) world_.prefs().setInt(key, value);
    runner_.applyLeadingPrefs();
    world_.system().setInternetReachable(!options.offline);
    world_.ads().setOutcome(options.adsOutcome());

    game::prepare(world_);
    openFirstScene(options);
}

void Session::openFirstScene(const Options& options) {
    if (options.level) {
        // The level's choice and its parameters, as the level selection makes them.
        SelectionS::recordChoice(world_, *options.level);
        SelectionS::route(world_);
    }
    if (options.scene) {
        // With --level, the routing above may have left a load pending. It is dropped so that it
        // cannot replace the scene asked for, while the recorded choice of level stays.
        world_.cancelSceneLoad();
        world_.loadSceneNow(*options.scene);
    } else if (const auto routed = world_.pendingScene()) {
        world_.loadSceneNow(*routed);
    } else if (!options.level) {
        world_.loadSceneNow(game::firstScene());
    }
}

}  // namespace app
