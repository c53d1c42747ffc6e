// Monkey: `saladbar --headless --monkey`. Taps, drags and presses the back key at random across
// every scene it reaches, for a number of game minutes, and checks the game's invariants after
// every frame. It stops at the first one broken, with the seed, the frame and what broke.
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace bots {

class Monkey {
public:
    /// Returns the exit code: 0 when every frame kept the invariants, 1 at the first broken one,
    /// 2 for a malformed script.
    static int run(const app::Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace bots
