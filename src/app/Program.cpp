#include "app/Program.h"

#include <iostream>

#include "app/Bot.h"
#include "app/HeadlessDriver.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/ScreenshotRuntime.h"
#include "app/WindowRuntime.h"
#include "platform/Prefs.h"

namespace app {

namespace {
constexpr int kUsageError = 2;
}

int runProgram(int argc, const char* const* argv) {
    auto parsed = parseOptions(argc, argv, std::cout, std::cerr);
    if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    Options options = std::get<Options>(std::move(parsed));
    // The window keeps the player's progress in the data folder unless told otherwise.
    if (options.runtime == Options::Runtime::Window && !options.prefs)
        options.prefs = engine::Prefs::defaultFile();
    // Checked before anything opens it: a FIFO or a device at the path must neither hang the game nor
    // be replaced by a plain file.
    if (options.prefs) {
        if (const auto why = engine::Prefs::refusal(*options.prefs)) {
            std::cerr << "saladbar: " << options.prefs->string() << " is " << *why << '\n';
            return kUsageError;
        }
    }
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
