// WindowRuntime: the game in a window, on top of the shared Session.
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace desktop {

class WindowRuntime {
public:
    /// The game in a window until it is closed or quits, on the store options.prefs names (the
    /// program puts it in the user's data folder unless --prefs names another).
    static int run(const app::Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace desktop
