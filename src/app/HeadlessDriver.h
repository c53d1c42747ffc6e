// HeadlessDriver: `saladbar --headless`. Plays the script frame by frame without a window and
// without waiting on the clock, prints the state at the end when asked, then "N passed, M failed".
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace app {

class HeadlessDriver {
public:
    /// Returns the exit code: 0 when every check passed, 1 when one failed, 2 for a malformed script.
    static int run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
