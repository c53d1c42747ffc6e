// Options: the command line. Which runtime runs the game, and what the run starts with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/AdsSdk.h"
#include "platform/Log.h"

namespace app {

struct Options {
    enum class Runtime { Window, Headless, Screenshot, Bot, Monkey };
    Runtime runtime = Runtime::Window;

    // What every runtime starts with.
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> prefs;   ///< the store file; none: an empty store in memory
    std::optional<std::filesystem::path> script;  ///< a play script to run
    std::optional<int> level;                     ///< as if level N were chosen in the level selection
    std::optional<int> scene;                     ///< the scene to open instead
    bool offline = false;
    std::optional<engine::AdsSdk::Outcome> ads;  ///< none: the runtime's own default (see adsOutcome())
    /// Where the log's lines go besides the checks that read them back; not an option, chosen with
    /// the runtime (see runProgram).
    std::vector<engine::Log::Listener> logSinks;

    // The window.
    bool fullscreen = false;
    int width = 1280, height = 720;               ///< window size, or the screenshot's
    std::optional<std::filesystem::path> record;  ///< write the player's input as a play script

    // The screenshot.
    std::optional<std::filesystem::path> screenshot;
    std::optional<float> at;  ///< game seconds to play before the picture; none: to the script's end

    // The headless driver.
    float dt = 1.0f / 60.0f;  ///< seconds a frame
    bool dump = false;        ///< print every object's state at the end

    // The bot and the monkey (both headless).
    float pace = 0.6f;                          ///< game seconds between two of the bot's actions
    float reaction = 0.4f;                      ///< game seconds the bot takes to notice something new
    std::optional<std::pair<int, int>> levels;  ///< the bot's balance run over levels A..B
    int runs = 1;                               ///< runs a level in a balance run
    float minutes = 10.0f;                      ///< game minutes the monkey plays

    /// Adverts never answer where nobody watches them, and succeed in the window.
    engine::AdsSdk::Outcome adsOutcome() const;
};

/// The word --ads takes for an outcome: "succeed", "fail" or "never".
const char* outcomeName(engine::AdsSdk::Outcome outcome);

/// Options to run with, or the exit code to end with once help, the version or the one-line error
/// for an unknown or malformed option has been printed.
std::variant<Options, int> parseOptions(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err);

}  // namespace app
