#include "app/Program.h"

#include <iostream>

#include "app/Bot.h"
#include "app/HeadlessDriver.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/ScreenshotRuntime.h"
#include "app/WindowRuntime.h"

namespace app {

namespace {
constexpr int kUsageError = 2;
}

int runProgram(int argc, const char* const* argv) {
    auto parsed = parseOptions(argc, argv, std::cout, std::cerr);
    if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    const Options& options = std::get<Options>(parsed);
    switch (options.runtime) {
        case Options::Runtime::Headless:
            return HeadlessDriver::run(options, std::cout, std::cerr);
        case Options::Runtime::Bot:
            return Bot::run(options, std::cout, std::cerr);
        case Options::Runtime::Monkey:
            return Monkey::run(options, std::cout, std::cerr);
        case Options::Runtime::Window:
            return WindowRuntime::run(options, std::cout, std::cerr);
        case Options::Runtime::Screenshot:
            return ScreenshotRuntime::run(options, std::cout, std::cerr);
    }
    return kUsageError;
}

}  // namespace app
