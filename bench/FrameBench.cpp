// Benchmarks of what a frame costs beyond the game's own work: objects that do nothing, a whole
// idle shift as fast as it runs headless, and a minute of the main menu (with the physics' fixture
// rebuilds counted). Run: build/release/bench/saladbar_bench --benchmark_filter='Idle|Quiet|MainMenu'
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <variant>

#include "app/Options.h"
#include "app/Session.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/GameSetup.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// One frame of a world holding `range(0)` objects that do nothing: bare ones (argument 1: 0)
/// or ones with a sprite (1), as decorations are. The counter is the cost of one of them a frame.
void BM_QuietObjectsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    world.create("Main Camera").addComponent<engine::Camera>();
    for (int i = 0; i < count; ++i) {
        engine::Object& o = world.create("Quiet " + std::to_string(i % 50));
        if (state.range(1) != 0) o.addComponent<engine::SpriteRenderer>("GamePlay/Salad Dishes/1");
    }
    world.step(kFrame);
    for (auto _ : state) world.step(kFrame);
    state.counters["s_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuietObjectsFrame)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

/// A whole level 20 shift nobody serves: every customer comes, waits and leaves. The counter is
/// game seconds a wall second, as `saladbar --headless --level 20 --scene 2 --seed 9` runs it.
void BM_IdleLevel20Shift(benchmark::State& state) {
    app::Options options;
    options.level = 20;
    options.scene = 2;
    options.seed = 9;
    const std::string text = "pref level 20\npref rate 1\npref Demo 1\nwait 0.7\ntap ContinueBtn\nwait 240\n";
    std::ostringstream silent;
    double gameSeconds = 0.0;
    for (auto _ : state) {
        auto parsed = driver::Script::parse(text);
        app::Session session(options, std::get<driver::Script>(std::move(parsed)), silent);
        session.script().run();
        gameSeconds += session.world().time().time;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdleLevel20Shift)->Unit(benchmark::kMillisecond)->Iterations(5);

/// A minute of the main menu after its first second, in which no collider changes (the letters
/// only breathe, scaled up and down): the frame's cost, and how many times the physics rebuilt
/// fixtures in that minute.
void BM_MainMenuMinute(benchmark::State& state) {
    double builds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world(1);
        game::prepare(world);
        world.loadSceneNow(game::firstScene());
        for (int i = 0; i < 60; ++i) world.step(kFrame);
        const auto before = world.physics().fixtureRebuilds();
        state.ResumeTiming();
        for (int i = 0; i < 60 * 60; ++i) world.step(kFrame);
        builds += static_cast<double>(world.physics().fixtureRebuilds() - before);
    }
    state.counters["fixture_rebuilds"] = benchmark::Counter(builds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainMenuMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
