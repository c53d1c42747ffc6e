/*
 * Plays games with the bot and reports them as JSON or as tables. Bot::run and Bot::play both read
 * the script first and hand it to playIn, which opens a session, picks the player that fits the
 * scene it landed on and lets it play to the result. Given a level range, run goes to balance
 * instead, which writes its own short scripts, repeats games through playRuns and boils their
 * lines down to wins and medians. A game without a result comes back as an empty optional, which
 * run turns into exit code 1.
 */
#include "bots/Bot.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Session.h"
#include "bots/ConveyorPlayer.h"
#include "bots/MemoryPlayer.h"
#include "bots/ShiftPlayer.h"
#include "bots/SlotPlayer.h"
#include "platform/World.h"
#include "rules/LevelTable.h"

namespace bots {

namespace {

constexpr int kRestaurant = 2;

struct MiniGame {
    int scene;
    const char* name;
};
// Each scene here needs its own case in playerFor; without one the first game of that row gives no
// line and balance stops with 1.
constexpr MiniGame kMiniGames[] = {{3, "memory cards"}, {4, "drag to slot"}, {5, "conveyor"}};

/// The player for the scene the world shows, or none when the bot has no game to play there.
std::unique_ptr<BotPlayer> playerFor(engine::World& world, const app::Options& options) {
    switch (world.sceneIndex()) {
        case kRestaurant:
            return std::make_unique<ShiftPlayer>(world, options);
        case 3:
            return std::make_unique<MemoryPlayer>(world, options);
        case 4:
            return std::make_unique<SlotPlayer>(world, options);
        case 5:
            return std::make_unique<ConveyorPlayer>(world, options);
        default:
            return nullptr;
    }
}

/// Plays one game in a session started with `script`.
std::optional<nlohmann::ordered_json> playIn(const app::Options& options, driver::Script script, std::ostream& err) {
    // Declared before the player, which keeps a reference to the session's world, so the player is
    // destroyed first.
    app::Session session(options, std::move(script), err);
    engine::World& world = session.world();
    const auto player = playerFor(world, options);
    if (!player) {
        err << "saladbar: the bot plays the restaurant shift (scene 2) and the mini games (scenes 3, 4 "
               "and 5); this run opened scene "
            << world.sceneIndex() << "\n";
        return std::nullopt;
    }
    auto line = player->play();
    if (!line) err << "saladbar: the bot played an hour without the result showing\n";
    return line;
}

// Takes a copy because sorting reorders it. {5, 1, 9} sorts to 1, 5, 9 and gives 5; {4, 1, 3, 2}
// has mid 2 and gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

/// The lines of `runs` games, each with its own seed from `options.seed` on; none when one never ended.
std::optional<std::vector<nlohmann::ordered_json>> playRuns(const app::Options& options, const std::string& prefs,
                                                            std::ostream& err) {
    std::vector<nlohmann::ordered_json> lines;
    for (int run = 0; run < options.runs; ++run) {
        app::Options one = options;
        // Seed 7 with three runs plays 7, 8 and 9. Every row starts again from the same seed, so
        // levels are compared on equal seeds.
        one.seed = options.seed + static_cast<std::uint64_t>(run);
        // Parsed afresh for each run, since playIn consumes its script. std::get throws if parsing
        // failed, so `prefs` must be well formed; balance builds it from fixed text and a number.
        auto line = playIn(one, std::get<driver::Script>(driver::Script::parse(prefs)), err);
        if (!line) {
            err << "saladbar: scene " << one.scene.value_or(kRestaurant) << " level " << one.level.value_or(0)
                << " seed " << one.seed << " never reached its result\n";
            return std::nullopt;
        }
        lines.push_back(std::move(*line));
    }
    return lines;
}

bool won(const nlohmann::ordered_json& line) {
    // Indexing a const json requires the key to exist, so every player's line must carry a
    // "result" string.
    return line["result"].get_ref<const std::string&>() == "won";
}

/// Median of `key` over the lines, optionally only the won ones.
double medianOf(const std::vector<nlohmann::ordered_json>& lines, const char* key, bool wonOnly = false) {
    // With `wonOnly` and no game won this stays empty and the median is 0.0, so read a zero in the
    // won column beside the win count.
    std::vector<double> values;
    for (const auto& line : lines)
        if (!wonOnly || won(line)) values.push_back(line[key].get<double>());
    return median(values);
}

int wins(const std::vector<nlohmann::ordered_json>& lines) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), won));
}

/// Every level's shift --runs times, as a player who has unlocked the level and seen the tutorial
/// meets it: straight into the restaurant; then each mini game --runs times.
int balance(const app::Options& options, std::ostream& out, std::ostream& err) {
    char row[160];
    out << "level  target      won  median s (won)  median coins  median served  median missed\n";
    // Both ends of the range are played. A batch with one unfinished game ends the table here,
    // with the rows above it already printed.
    for (int level = options.levels->first; level <= options.levels->second; ++level) {
        app::Options shift = options;
        shift.level = level;
        shift.scene = kRestaurant;
        const auto lines = playRuns(shift, "pref Demo 1\npref level " + std::to_string(level) + "\n", err);
        if (!lines) return 1;
        // Dereferenced without a check: the level range must lie within the level table.
        const LevelRow table = *LevelTable::row(level);
        // A target of 20 without coinTarget and a limit of 90 reads "20 served/90s"; the cast
        // drops any fraction of a second.
        const std::string target = std::to_string(table.target) + (table.coinTarget ? " coins" : " served") +
                                   "/" + std::to_string(static_cast<int>(table.timeLimit)) + "s";
        std::snprintf(row, sizeof row, "%5d  %-16s %2d/%-2d  %14.1f  %12.0f  %13.0f  %13.0f\n", level,
                      target.c_str(), wins(*lines), options.runs, medianOf(*lines, "seconds", true),
                      medianOf(*lines, "coins"), medianOf(*lines, "served"), medianOf(*lines, "missed"));
        out << row << std::flush;
    }
    out << "\nmini game          won  median s (won)  median mistakes\n";
    for (const MiniGame& game : kMiniGames) {
        app::Options mini = options;
        // A mini game has no level, so one left over from the options is cleared; a failure
        // message then shows level 0.
        mini.level.reset();
        mini.scene = game.scene;
        const auto lines = playRuns(mini, "pref Demo 1\n", err);
        if (!lines) return 1;
        const std::string name = std::to_string(game.scene) + " " + game.name;
        std::snprintf(row, sizeof row, "%-17s %2d/%-2d  %14.1f  %15.0f\n", name.c_str(), wins(*lines),
                      options.runs, medianOf(*lines, "seconds", true), medianOf(*lines, "mistakes"));
        out << row << std::flush;
    }
    return 0;
}

}  // namespace

std::optional<nlohmann::ordered_json> Bot::play(const app::Options& options, std::ostream& err) {
    auto script = app::Session::readScript(options, err);
    // The int is the exit code of a script that could not be read; callers of play get only the
    // empty optional.
    if (std::holds_alternative<int>(script)) return std::nullopt;
    return playIn(options, std::get<driver::Script>(std::move(script)), err);
}

int Bot::run(const app::Options& options, std::ostream& out, std::ostream& err) {
    // Read once: the script may come down a pipe.
    auto script = app::Session::readScript(options, err);
    if (const int* exitCode = std::get_if<int>(&script)) return *exitCode;
    // The script read above goes no further in this branch, but an error in it has already ended
    // the run.
    if (options.levels) return balance(options, out, err);
    const auto line = playIn(options, std::get<driver::Script>(std::move(script)), err);
    if (!line) return 1;
    out << line->dump() << std::endl;
    return 0;
}

}  // namespace bots
