// Bot: `saladbar --headless --bot`. Plays the scene it is given the way a child would, through the
// pointer alone and on what is drawn, at a human pace in game time, so headless it plays much
// faster than the clock: a restaurant shift (ShiftPlayer) or a mini game (MemoryPlayer,
// SlotPlayer, ConveyorPlayer). One JSON line a game; with --levels, a table over levels, the mini
// games and seeds.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/Options.h"

namespace bots {

class Bot {
public:
    /// Returns the exit code: 0 once every game has ended, 1 when one never reached its result,
    /// 2 for a malformed script.
    static int run(const app::Options& options, std::ostream& out, std::ostream& err);

    /// Plays the game the options open; its line, or none, after saying why on `err`, when they
    /// open a scene without a game or the result never showed within an hour of game time.
    static std::optional<nlohmann::ordered_json> play(const app::Options& options, std::ostream& err);
};

}  // namespace bots
