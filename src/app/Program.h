// Program: the command line and the choice of runtime (window, headless driver).
#pragma once

namespace app {

/// Parses the options, runs the runtime they choose and returns the process exit code.
int runProgram(int argc, const char* const* argv);

}  // namespace app
