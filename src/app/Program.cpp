#include "app/Program.h"

#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "app/HeadlessDriver.h"
#include "bots/Bot.h"
#include "bots/Monkey.h"
#include "desktop/ScreenshotRuntime.h"
#include "desktop/WindowRuntime.h"
#include "platform/LogFile.h"
#include "platform/Prefs.h"

namespace app {

namespace {
constexpr int kUsageError = 2;
}

std::vector<engine::Log::Listener> logSinksFor(const Options& options, std::ostream& err) {
    using Level = engine::Log::Level;
    // Warnings only: the per-frame lines stay in the log the checks read. Each is said once, however
    // often the game starts again in the process (the monkey's restarts, the bot's runs).
    auto said = std::make_shared<std::set<std::string>>();
    std::vector<engine::Log::Listener> sinks{{Level::Warning, [said, &err](Level, const std::string& line) {
                                                  if (said->insert(line).second)
                                                      err << "saladbar: " << line << std::endl;
                                              }}};
    if (options.runtime != Options::Runtime::Window || !options.prefs) return sinks;
    // Whoever plays in the window sees no terminal: the whole log is kept beside the store to send in.
    const std::filesystem::path folder =
        options.prefs->has_parent_path() ? options.prefs->parent_path() : ".";
    auto file = std::make_shared<engine::LogFile>(folder / "saladbar.log");
    sinks.push_back({Level::Info, [file, &err](Level level, const std::string& line) {
                         const bool failing = !file->problem().empty();
                         file->write(level, line);
                         if (!failing && !file->problem().empty())
                             err << "saladbar: " << file->problem() << "; logging to the terminal only"
                                 << std::endl;
                     }});
    return sinks;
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
    options.logSinks = logSinksFor(options, std::cerr);
    switch (options.runtime) {
        case Options::Runtime::Headless:
            return HeadlessDriver::run(options, std::cout, std::cerr);
        case Options::Runtime::Bot:
            return bots::Bot::run(options, std::cout, std::cerr);
        case Options::Runtime::Monkey:
            return bots::Monkey::run(options, std::cout, std::cerr);
        case Options::Runtime::Window:
            return desktop::WindowRuntime::run(options, std::cout, std::cerr);
        case Options::Runtime::Screenshot:
            return desktop::ScreenshotRuntime::run(options, std::cout, std::cerr);
    }
    return kUsageError;
}

}  // namespace app
