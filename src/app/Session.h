// Session: the start-up every runtime shares, and the world it builds. In order: the log's sinks,
// the store (with the script's leading pref lines), the device settings, the game's catalog, scenes
// and persistent objects, then --level's choice and parameters, then the first scene: --scene, else
// the scene --level routes to, else the game's own first scene. The window, the screenshot and the headless
// driver all start here.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <variant>

#include "app/Options.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "platform/World.h"

namespace app {

class Session {
public:
    /// The script the options name (an empty one without --script), or the exit code after
    /// printing why it cannot run: "line N: REASON" for a malformed script.
    static std::variant<driver::Script, int> readScript(const Options& options, std::ostream& err);

    using PrefValues = std::map<std::string, int, std::less<>>;

    /// Builds the world and opens the first scene; nothing of the script has run but its leading prefs.
    /// `carried` goes into the store first, as a game started again keeps what it had stored.
    /// Checks, dumps and failures of the script go to `out`.
    Session(const Options& options, driver::Script script, std::ostream& out, const PrefValues& carried = {});
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::World& world() { return world_; }
    driver::ScriptRunner& script() { return runner_; }

private:
    void openFirstScene(const Options& options);

    engine::World world_;
    driver::ScriptRunner runner_;
};

}  // namespace app
