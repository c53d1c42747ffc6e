// Program: the command line, the choice of runtime (window, headless driver, bot, monkey,
// screenshot) and where the log goes in each.
#pragma once

#include <iosfwd>
#include <vector>

#include "app/Options.h"
#include "platform/Log.h"

namespace app {

/// Parses the options, runs the runtime they choose and returns the process exit code.
int runProgram(int argc, const char* const* argv);

/// The log's sinks for the runtime `options` choose: warnings to `err` in every one, and in the window
/// also every line to saladbar.log in the store's folder.
std::vector<engine::Log::Listener> logSinksFor(const Options& options, std::ostream& err);

}  // namespace app
