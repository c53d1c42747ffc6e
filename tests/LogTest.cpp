// Where the log's lines go: sinks hear their levels, the window's file stays small, and each runtime
// gets the sinks it needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/Options.h"
#include "app/Program.h"
#include "platform/Log.h"
#include "platform/LogFile.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;

using LogFolder = TempFolderTest;

/// Gives `log` the sinks a runtime started with `options` has; what it says on the terminal goes to `err`.
void addRuntimeSinks(Log& log, const app::Options& options, std::ostream& err) {
    // The sinks write to err whenever the log gets a line, so err has to outlive the log. The
    // tests declare it first for that reason.
    for (const auto& [lowest, sink] : app::logSinksFor(options, err)) log.addSink(lowest, sink);
}

TEST(LogSinks, EachSinkHearsItsLevelsAndTheLogKeepsEveryLine) {
    Log log;
    std::vector<std::string> all, warnings;
    // The level given is the lowest one a sink hears, so this Info sink gets the warning too, in
    // the order written.
    log.addSink(Log::Level::Info, [&all](Log::Level, const std::string& line) { all.push_back(line); });
    log.addSink(Log::Level::Warning,
                [&warnings](Log::Level, const std::string& line) { warnings.push_back(line); });
    log.write("scene 2 loaded");
    log.warn("prefs: cannot save");
    log.write("sound: tap");
    EXPECT_EQ(all, (std::vector<std::string>{"scene 2 loaded", "prefs: cannot save", "sound: tap"}));
    EXPECT_EQ(warnings, (std::vector<std::string>{"prefs: cannot save"}));
    EXPECT_EQ(log.lines(), all);
}

TEST_F(LogFolder, TheFileTurnsOverAtItsCapAndKeepsOneOlderFile) {
    const fs::path file = dir_ / "data" / "saladbar.log";
    engine::LogFile log(file, 1000);
    // Creating the LogFile touches nothing on disk; the folder appears with the first line
    // written.
    EXPECT_FALSE(fs::exists(file.parent_path()));
    // Each message has at least 46 characters, so 100 of them make over 4600 bytes against a cap
    // of 1000. The file turns over several times, enough to show a second older file if one were
    // kept.
    for (int i = 0; i < 100; ++i)
        log.write(Log::Level::Info, "line " + std::to_string(i) + std::string(40, '.'));
    log.write(Log::Level::Warning, "the last one");
    EXPECT_EQ(log.problem(), "");

    EXPECT_LE(fs::file_size(file), 1000u);
    // Adding the suffix to a temporary copy leaves file itself unchanged for the checks that
    // follow.
    EXPECT_LE(fs::file_size(fs::path(file) += ".1"), 1100u);
    EXPECT_FALSE(fs::exists(fs::path(file) += ".2"));
    const std::string newest = readBytes(file);
    EXPECT_NE(newest.find(" warning: the last one\n"), std::string::npos) << newest;
    EXPECT_NE(readBytes(fs::path(file) += ".1").find(" info: line "), std::string::npos);

    // A game started again appends to what is there and still turns over at the cap.
    engine::LogFile again(file, 1000);
    // 30 lines of 50 characters are 1500 bytes, so the file must turn over again however little it
    // held at the start.
    for (int i = 0; i < 30; ++i) again.write(Log::Level::Info, std::string(50, 'x'));
    EXPECT_LE(fs::file_size(file), 1000u);
}

TEST_F(LogFolder, AFileThatCannotBeWrittenIsSaidOnceOnTheTerminal) {
    // A plain file stands where the log's folder would be, so the folder cannot be created. The
    // log belongs beside the preferences, so setting that path is enough to cause the failure.
    const fs::path blocker = dir_ / "blocker";
    std::ofstream(blocker) << "a file where the folder should be\n";
    app::Options options;
    options.prefs = blocker / "prefs.txt";
    std::ostringstream err;
    Log log;
    addRuntimeSinks(log, options, err);
    log.write("scene 0 loaded");
    log.warn("prefs: cannot save");
    log.write("scene 1 loaded");
    // The first line triggers the notice, the warning is printed as usual, and the last line adds
    // nothing: information lines do not reach the terminal, and the notice is not repeated.
    EXPECT_EQ(err.str(), "saladbar: cannot write the log " + (blocker / "saladbar.log").string() +
                             "; logging to the terminal only\nsaladbar: prefs: cannot save\n");
}

TEST_F(LogFolder, EveryRuntimeSaysItsWarningsAndOnlyTheWindowKeepsAFile) {
    using Runtime = app::Options::Runtime;
    const struct {
        Runtime runtime;
        bool file;
    } cases[] = {{Runtime::Headless, false},
                 {Runtime::Bot, false},
                 {Runtime::Monkey, false},
                 {Runtime::Screenshot, false},
                 {Runtime::Window, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.runtime));
        // Each runtime gets its own folder, so a log left by one cannot pass for another's.
        const fs::path folder = dir_ / std::to_string(static_cast<int>(c.runtime));
        app::Options options;
        options.runtime = c.runtime;
        options.prefs = folder / "prefs.txt";
        std::ostringstream err;
        {
            // The inner block ends the log's life before the terminal text and the file are
            // examined.
            Log log;
            addRuntimeSinks(log, options, err);
            log.write("scene 0 loaded");
            log.warn("prefs: the backup is damaged");
            log.warn("prefs: the backup is damaged");
        }
        EXPECT_EQ(err.str(), "saladbar: prefs: the backup is damaged\n");  // once
        EXPECT_EQ(fs::exists(folder / "saladbar.log"), c.file);
        if (c.file) {
            const std::string kept = readBytes(folder / "saladbar.log");
            EXPECT_NE(kept.find(" info: scene 0 loaded\n"), std::string::npos) << kept;
            // Searching shows that the warning reached the file, not how often; the exact count is
            // checked only for the terminal.
            EXPECT_NE(kept.find(" warning: prefs: the backup is damaged\n"), std::string::npos) << kept;
        }
    }
}

}  // namespace
