// The bot: it wins level 1's shift and each mini game through the pointer alone at a child's pace,
// a bot too slow to keep up still reaches the result and reports the failure, the balance table
// covers the mini games, and its options reject nonsense with one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "bots/Bot.h"

namespace {

/// A script that only marks the tutorial as played, so level 1 opens the restaurant.
class Bot : public ::testing::Test {
protected:
    void SetUp() override {
        script_ =
            std::filesystem::temp_directory_path() / ("saladbar-bot-" + std::to_string(getpid()) + ".play");
        std::ofstream(script_) << "pref Demo 1\n";
    }
    void TearDown() override { std::filesystem::remove(script_); }

    app::Options levelOne(std::uint64_t seed) const {
        app::Options options;
        options.runtime = app::Options::Runtime::Bot;
        options.level = 1;
        options.seed = seed;
        options.script = script_;
        return options;
    }

    /// Runs the bot as the program would; its exit code and the one line it printed.
    static std::pair<int, nlohmann::json> play(const app::Options& options) {
        std::ostringstream out, err;
        const int code = bots::Bot::run(options, out, err);
        std::string line;
        std::istringstream lines(out.str());
        std::getline(lines, line);
        EXPECT_TRUE(lines.peek() == EOF) << "more than one line: " << out.str();
        return {code, nlohmann::json::parse(line, nullptr, false)};
    }

    std::filesystem::path script_;
};

TEST_F(Bot, WinsLevelOneShiftAtTheDefaultPace) {
    const auto [code, shift] = play(levelOne(1));
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(shift.is_object()) << shift;
    EXPECT_EQ(shift["result"], "won");
    EXPECT_EQ(shift["level"], 1);
    EXPECT_EQ(shift["seed"], 1);
    EXPECT_GE(shift["coins"].get<int>(), 500);  // level 1's target
    EXPECT_GT(shift["served"].get<int>(), 0);
    EXPECT_GE(shift["missed"].get<int>(), 0);
    EXPECT_GE(shift["wasted"].get<int>(), 0);
    EXPECT_LE(shift["seconds"].get<double>(), 375.0);  // inside the time limit
}

TEST_F(Bot, TooSlowToKeepUpStillEndsTheShiftAndReportsTheFailure) {
    app::Options slow = levelOne(2);
    slow.pace = 20.0f;
    slow.dt = 0.05f;  // the whole time limit passes: longer frames keep the test quick
    const auto [code, shift] = play(slow);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(shift.is_object()) << shift;
    EXPECT_EQ(shift["result"], "failed");
    EXPECT_LT(shift["coins"].get<int>(), 500);
    EXPECT_GT(shift["missed"].get<int>(), 0);
    EXPECT_NEAR(shift["seconds"].get<double>(), 375.0, 5.0);  // the clock ran out
}

TEST_F(Bot, AnotherSceneThanTheShiftIsRefusedWithOneLine) {
    app::Options tutorial = levelOne(1);
    tutorial.script.reset();  // level 1 before its tutorial was played opens the tutorial
    std::ostringstream out, err;
    EXPECT_EQ(bots::Bot::run(tutorial, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "saladbar: the bot plays the restaurant shift (scene 2) and the mini games (scenes 3, 4 and "
              "5); this run opened scene 6\n");
}

/// Each mini game straight from its scene: won at the default pace inside its own limit, and lost
/// by a bot too slow for a game with a clock.
class BotMiniGame : public ::testing::Test {
protected:
    static app::Options scene(int index, float pace = 0.6f) {
        app::Options options;
        options.runtime = app::Options::Runtime::Bot;
        options.scene = index;
        options.seed = 3;
        options.pace = pace;
        return options;
    }

    static nlohmann::json play(const app::Options& options) {
        std::ostringstream out, err;
        EXPECT_EQ(bots::Bot::run(options, out, err), 0) << err.str();
        return nlohmann::json::parse(out.str(), nullptr, false);
    }
};

TEST_F(BotMiniGame, WinsEachGameAtTheDefaultPace) {
    struct Case {
        int scene;
        double limit;  // game seconds the game allows, with the intro
        int mistakes;  // at most
    };
    // The memory cards hide their faces, so turning pairs back is part of the game; dragging to the
    // right outline or bucket never misses.
    for (const Case c : {Case{3, 100.0, 9}, Case{4, 25.0, 0}, Case{5, 60.0, 0}}) {
        const nlohmann::json game = play(scene(c.scene));
        ASSERT_TRUE(game.is_object()) << c.scene;
        EXPECT_EQ(game["scene"], c.scene);
        EXPECT_EQ(game["seed"], 3);
        EXPECT_EQ(game["result"], "won") << c.scene;
        EXPECT_GT(game["seconds"].get<double>(), 1.0) << c.scene;
        EXPECT_LT(game["seconds"].get<double>(), c.limit) << c.scene;
        EXPECT_LE(game["mistakes"].get<int>(), c.mistakes) << c.scene;
        EXPECT_GE(game["mistakes"].get<int>(), 0) << c.scene;
    }
}

TEST_F(BotMiniGame, TooSlowForTheClockLosesTheGameWithATimer) {
    for (const int index : {3, 4}) {
        app::Options slow = scene(index, 30.0f);
        slow.dt = 0.05f;
        const nlohmann::json game = play(slow);
        ASSERT_TRUE(game.is_object()) << index;
        EXPECT_EQ(game["result"], "failed") << index;
    }
}

TEST_F(BotMiniGame, BalanceTableHasARowForEveryMiniGame) {
    app::Options options = scene(3);
    options.scene.reset();
    options.levels = std::pair{2, 2};
    options.runs = 1;
    std::ostringstream out, err;
    ASSERT_EQ(bots::Bot::run(options, out, err), 0) << err.str();
    // Each row starts with its level or game and says how many of its runs were won.
    std::map<std::string, std::string> rows;
    std::istringstream lines(out.str());
    for (std::string row; std::getline(lines, row);)
        for (const char* start : {"    2  20 served/140s", "3 memory cards", "4 drag to slot", "5 conveyor"})
            if (row.rfind(start, 0) == 0) rows[start] = row;
    ASSERT_EQ(rows.size(), 4u) << out.str();
    for (const auto& [start, row] : rows) EXPECT_NE(row.find(" 1/1 "), std::string::npos) << row;
}

TEST_F(Bot, ScriptFromAPipeIsReadOnce) {
    const std::filesystem::path fifo = script_.string() + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo) << "pref Demo 1\n"; });
    app::Options options = levelOne(1);
    options.script = fifo;
    std::ostringstream out, err;
    const int code = bots::Bot::run(options, out, err);
    writer.join();
    std::filesystem::remove(fifo);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find("\"level\":1"), std::string::npos) << out.str();
}

TEST(BotOptions, NonsenseIsRefusedWithOneLine) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--headless", "--bot", "--monkey"}, "excludes"},
        {{"--bot", "--levels", "5-2"}, "range of levels"},
        {{"--bot", "--levels", "0-3"}, "range of levels"},
        {{"--bot", "--levels", "1-21"}, "range of levels"},
        {{"--bot", "--pace", "0"}, "above 0"},
        {{"--bot", "--reaction", "-1"}, "above 0"},
        {{"--bot", "--runs", "0"}, "--runs"},
        {{"--monkey", "--minutes", "0"}, "not a number of minutes above 0"},
        {{"--bot", "--screenshot", "x.png"}, "--screenshot"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"saladbar"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        const auto parsed = app::parseOptions(static_cast<int>(argv.size()), argv.data(), out, err);
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << c.args.back();
        EXPECT_EQ(std::get<int>(parsed), 2) << c.args.back();
        const std::string said = err.str();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST(BotOptions, PaceLevelsAndRunsAreRead) {
    const char* argv[] = {"saladbar", "--headless", "--bot", "--pace", "1.5", "--reaction",
                          "0.2",      "--levels",   "3-7",   "--runs", "4"};
    std::ostringstream out, err;
    const auto parsed = app::parseOptions(static_cast<int>(std::size(argv)), argv, out, err);
    ASSERT_TRUE(std::holds_alternative<app::Options>(parsed)) << err.str();
    const auto& options = std::get<app::Options>(parsed);
    EXPECT_EQ(options.runtime, app::Options::Runtime::Bot);
    EXPECT_FLOAT_EQ(options.pace, 1.5f);
    EXPECT_FLOAT_EQ(options.reaction, 0.2f);
    EXPECT_EQ(options.levels, (std::pair{3, 7}));
    EXPECT_EQ(options.runs, 4);
}

}  // namespace
