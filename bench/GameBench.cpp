// Benchmarks: the cost of a restaurant frame in its busiest state (headless and drawn), next to
// a bare SDL loop drawing the same sprites; start-up to the first drawn frame from the baked
// assets; synthesising the music. Run: build/release/bench/saladbar_bench --benchmark_repetitions=5
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "bake/SoundBank.h"
#include "bots/Bot.h"
#include "frontend/SelectionS.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"
#include "rules/Progress.h"
#include "scenes/GameSetup.h"
#include "sdl/AssetPack.h"
#include "sdl/FontSet.h"
#include "sdl/Renderer.h"
#include "sdl/SdlAudio.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void tap(engine::World& world, const char* name) {
    engine::Object* o = world.find(name);
    if (!o) return;
    world.input().queuePointerDown(world.worldToScreen(o->position()));
    world.input().queuePointerUp();
    world.step(kFrame);
    world.step(kFrame);
}

/// A level 17 shift some seconds in: four customers seated, blinking, bars shrinking, a dish
/// of every kind riding the belt.
std::unique_ptr<engine::World> busyRestaurant() {
    auto world = std::make_unique<engine::World>(3);
    game::prepare(*world);
    world->prefs().setInt(keys::level, 20);
    world->prefs().setInt(keys::rate, 1);
    SelectionS::recordChoice(*world, 17);
    SelectionS::route(*world);
    world->loadSceneNow(2);
    for (int i = 0; i < 60; ++i) world->step(kFrame);
    tap(*world, "ContinueBtn");
    for (int i = 0; i < 8 * 60; ++i) world->step(kFrame);
    return world;
}

void addDishes(engine::World& world) {
    auto* gamePlay = world.find("GamePlay")->getComponent<GamePlay>();
    for (int n = 0; n < 6; ++n) {
        engine::Object& dish = world.instantiate(*gamePlay->MyDishGenerate, {-9.0f + 1.6f * n, -0.625f, 0});
        dish.getComponent<engine::SpriteRenderer>()->setSprite("GamePlay/Salad Dishes/" +
                                                               std::to_string(n + 1));
    }
}

void BM_RestaurantFrameHeadless(benchmark::State& state) {
    auto world = busyRestaurant();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 240 == 0) {
            state.PauseTiming();
            addDishes(*world);
            state.ResumeTiming();
        }
        world->step(kFrame);
    }
    state.counters["objects"] = static_cast<double>(world->liveObjectCount());
}
BENCHMARK(BM_RestaurantFrameHeadless)->Unit(benchmark::kMicrosecond);

struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

/// The baked assets of this build tree.
std::unique_ptr<sdl::AssetPack> bakedAssets() {
    std::string error;
    auto assets = sdl::AssetPack::open(SALADBAR_ASSETS, error);
    if (!assets) throw std::runtime_error(error);
    return assets;
}

/// The busy restaurant with dishes on the belt, and its pictures loaded for an off-screen canvas.
struct DrawnRestaurant {
    std::unique_ptr<engine::World> world = busyRestaurant();
    Canvas canvas;
    std::unique_ptr<sdl::AssetPack> atlas = bakedAssets();
    std::unique_ptr<sdl::FontSet> fonts = sdl::FontSet::fromFiles(atlas->fonts(), {});

    DrawnRestaurant() {
        addDishes(*world);
        world->step(kFrame);
        std::string error;
        atlas->loadPages(canvas.renderer, error);
        world->system().setScreenSize({1280, 720});
    }
    ~DrawnRestaurant() { atlas->unloadPages(); }
};

void BM_RestaurantFrameDrawn(benchmark::State& state) {
    DrawnRestaurant scene;
    sdl::Renderer renderer(scene.canvas.renderer, *scene.atlas, *scene.fonts);
    for (auto _ : state) renderer.draw(*scene.world, {1280, 720});
    state.counters["drawn"] = static_cast<double>(scene.world->drawList().size());
}
BENCHMARK(BM_RestaurantFrameDrawn)->Unit(benchmark::kMicrosecond);

/// The floor: the same sprites, same textures and rectangles, straight through SDL.
void BM_BareSdlSameSprites(benchmark::State& state) {
    DrawnRestaurant scene;
    engine::World* world = scene.world.get();
    struct Quad {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
    };
    std::vector<Quad> quads;
    for (const engine::Object* o : world->drawList()) {
        std::string path;
        engine::Bounds b{};
        if (auto* s = o->getComponent<engine::SpriteRenderer>())
            path = s->sprite(), b = s->bounds();
        else if (auto* i = o->getComponent<engine::Image>())
            path = i->sprite(), b = i->bounds();
        const sdl::AtlasEntry* e = path.empty() ? nullptr : scene.atlas->find(path);
        if (!e) continue;
        const engine::Vec2 tl = world->worldToScreen({b.min.x, b.max.y, 0});
        const engine::Vec2 br = world->worldToScreen({b.max.x, b.min.y, 0});
        quads.push_back({scene.atlas->texture(e->page), e->rect, {tl.x, tl.y, br.x - tl.x, br.y - tl.y}});
    }
    for (auto _ : state) {
        SDL_RenderClear(scene.canvas.renderer);
        for (const Quad& q : quads) SDL_RenderCopyF(scene.canvas.renderer, q.texture, &q.src, &q.dst);
    }
    state.counters["drawn"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_BareSdlSameSprites)->Unit(benchmark::kMicrosecond);

/// The game's own work from start to its first drawn frame, the renderer's creation aside: the
/// catalog and the first scene, the asset folder checked, fonts and sounds loaded, the pages the
/// frame draws from loaded and drawn. Closing down is not timed either.
void BM_StartupToFirstFrame(benchmark::State& state) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        state.PauseTiming();
        Canvas canvas;
        state.ResumeTiming();
        auto world = std::make_unique<engine::World>(1);
        game::prepare(*world);
        world->loadSceneNow(game::firstScene());
        world->step(kFrame);
        auto assets = bakedAssets();
        auto fonts = sdl::FontSet::fromFiles(assets->fonts(), {});
        auto audio = std::make_unique<sdl::SdlAudio>(*assets, sdl::SdlAudio::LogFn{});
        auto renderer = std::make_unique<sdl::Renderer>(canvas.renderer, *assets, *fonts);
        renderer->draw(*world, {1280, 720});
        state.PauseTiming();
        renderer.reset();
        audio.reset();
        assets.reset();
        world.reset();
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_SynthesizeMusicLoop(benchmark::State& state) {
    bake::SoundBank bank([](const std::string&) {});
    engine::SoundDef music;
    music.kind = engine::SoundDef::Kind::Music;
    music.duration = 16.0f;
    for (auto _ : state) benchmark::DoNotOptimize(bank.synthesize(music));
}
BENCHMARK(BM_SynthesizeMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

/// Game seconds of a whole level 1 shift played by the bot, per second of wall time.
void BM_BotPlaysLevel1Shift(benchmark::State& state) {
    app::Options options;
    options.runtime = app::Options::Runtime::Bot;
    options.level = 1;
    options.scene = 2;  // the shift itself, past the tutorial
    options.seed = 1;
    std::ostringstream silent;
    double gameSeconds = 0.0;
    for (auto _ : state) {
        const auto line = bots::Bot::play(options, silent);
        if (line) gameSeconds += (*line)["seconds"].get<double>();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlaysLevel1Shift)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
