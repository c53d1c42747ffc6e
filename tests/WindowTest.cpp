// The drawing runtimes, end to end through the real program: a screenshot shows a drawn scene,
// and a session recorded in a real window (under a virtual X display) replays frame-exact headless.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path scratchFolder() {
    return fs::temp_directory_path() / ("saladbar-window-test-" + std::to_string(::getpid()));
}

fs::path scratch(const std::string& name) {
    fs::create_directories(scratchFolder());
    return scratchFolder() / name;
}

int run(const std::string& command) {
    return std::system(command.c_str());
}

/// Each test leaves no files behind.
class Runtimes : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(scratchFolder()); }
};
class Screenshot : public Runtimes {};
class RecordReplay : public Runtimes {};

/// Stops a program started in the background, whose pid sits in `pidFile`, however the test ends.
struct StopOnExit {
    fs::path pidFile;
    ~StopOnExit() { run("kill $(cat " + pidFile.string() + " 2>/dev/null) 2>/dev/null"); }
};

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Polls until `done` holds; false if it still does not after `limit` (a bound for a hung program,
/// far beyond what a loaded machine needs, never a pace the test relies on).
template <class Done>
bool waitFor(Done done, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::size_t count(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

bool onPath(const char* program) {
    return run(std::string("command -v ") + program + " >/dev/null 2>&1") == 0;
}

TEST_F(Screenshot, DrawsTheCounterAtTheSizeAskedFor) {
    const fs::path script = scratch("shot.play");
    std::ofstream(script) << "pref rate 1\nwait 1\ntap ContinueBtn\nwait 8\n";
    const fs::path png = scratch("counter.png");
    ASSERT_EQ(run(std::string(SALADBAR_BINARY) + " --screenshot " + png.string() +
                  " --level 2 --size 1280x720 --script " + script.string() + " >/dev/null"),
              0);
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(pixels->w, 1280);
    EXPECT_EQ(pixels->h, 720);
    std::set<Uint32> colours;
    for (int y = 0; y < pixels->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        colours.insert(row, row + pixels->w);
    }
    SDL_FreeSurface(pixels);
    EXPECT_GE(colours.size(), 500u);
}

TEST_F(Screenshot, WithoutAWritableFileSaysSoInOneLine) {
    const fs::path out = scratch("err.txt");
    EXPECT_NE(run(std::string(SALADBAR_BINARY) + " --screenshot /nonexistent/dir/x.png --scene 1 2>" +
                  out.string()),
              0);
    const std::string message = read(out);
    EXPECT_NE(message.find("cannot write"), std::string::npos) << message;
}

/// Lines of a state dump, without the store's file-related differences.
std::vector<std::string> dumpLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') lines.push_back(line);
    return lines;
}

TEST_F(RecordReplay, WindowSessionReplaysFrameExactHeadless) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    // Xvfb picks a free display itself and tells which.
    const fs::path displayFile = scratch("display.txt");
    fs::remove(displayFile);
    run("Xvfb -screen 0 1280x720x24 -displayfd 3 3>" + displayFile.string() +
        " >/dev/null 2>&1 & echo $! > " + scratch("xvfb.pid").string());
    const StopOnExit xvfb{scratch("xvfb.pid")};
    std::string number;
    ASSERT_TRUE(waitFor([&] { return static_cast<bool>(std::istringstream(read(displayFile)) >> number); }))
        << "Xvfb did not start";
    const std::string env = "DISPLAY=:" + number + " SDL_AUDIODRIVER=dummy ";
    const fs::path record = scratch("session.play"), windowDump = scratch("window.dump");
    fs::remove(scratch("prefs.txt"));
    fs::remove(record);
    run(env + SALADBAR_BINARY + " --level 2 --seed 5 --prefs " + scratch("prefs.txt").string() +
        " --record " + record.string() + " --dump >" + windowDump.string() + " 2>/dev/null & echo $! > " +
        scratch("game.pid").string());
    const StopOnExit windowedGame{scratch("game.pid")};
    const std::string game = "$(cat " + scratch("game.pid").string() + ")";
    ASSERT_EQ(run(env + "timeout 120 xdotool search --sync --onlyvisible --name saladbar >/dev/null 2>&1"), 0)
        << "no window";
    // Later at the rate popup, then start the shift, then tap around the counter. Each click waits
    // until the game has recorded it, however slowly it runs; a click the game did not take (it
    // was still starting) is made again.
    const std::string click = env + "xdotool search --onlyvisible --name saladbar mousemove --window %1 ";
    for (const char* at :
         {"480 430 click 1", "640 500 click 1", "640 560 click 1", "360 520 click 1", "700 610 click 1"}) {
        const std::size_t before = count(read(record), "release");
        const bool taken = waitFor([&] {
            run(click + at + " >/dev/null 2>&1");
            return waitFor([&] { return count(read(record), "release") > before; }, std::chrono::seconds(2));
        });
        ASSERT_TRUE(taken) << "the game took no click at " << at << ":\n" << read(record);
    }
    run("kill -TERM " + game);
    ASSERT_TRUE(waitFor([&] { return run("kill -0 " + game + " 2>/dev/null") != 0; })) << "the game did not exit";

    const std::string recorded = read(record);
    ASSERT_NE(recorded.find("# args: --seed 5"), std::string::npos) << recorded;
    ASSERT_NE(recorded.find("press"), std::string::npos) << "no input was recorded:\n" << recorded;
    const std::string args = recorded.substr(8, recorded.find('\n') - 8);
    const fs::path replayDump = scratch("replay.dump");
    run(std::string(SALADBAR_BINARY) + " --headless " + args + " --script " + record.string() + " --dump >" +
        replayDump.string());
    const auto window = dumpLines(read(windowDump));
    const auto replay = dumpLines(read(replayDump));
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(window.size(), replay.size());
    for (std::size_t i = 0; i < window.size(); ++i) EXPECT_EQ(window[i], replay[i]) << "line " << i;
}

}  // namespace
