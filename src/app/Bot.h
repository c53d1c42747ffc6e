// Bot: `saladbar --headless --bot`. Plays a restaurant shift the way a child would, through the
// pointer alone and on what is drawn: it reads the orders from the bubbles, taps the ingredients,
// creates the dish, taps the coins, feeds a candy to a customer about to leave, restocks what ran
// out and answers the panels. It acts at a human pace in game time, so headless it plays much
// faster than the clock. One JSON line a shift; with --levels, a table over levels and seeds.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace app {

class Bot {
public:
    /// Returns the exit code: 0 once every shift has ended, 1 when one never reached its result,
    /// 2 for a malformed script.
    static int run(const Options& options, std::ostream& out, std::ostream& err);

    /// Plays the shift the options open; the line it prints, or none, after saying why on `err`,
    /// when they open another scene or the result panel never opened within an hour of game time.
    static std::optional<nlohmann::ordered_json> playShift(const Options& options, std::ostream& err);
};

}  // namespace app
