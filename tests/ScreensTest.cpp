// What a player sees, read off real screenshots: the background runs on into the margins any
// screen shape leaves, a button that cannot be pressed looks it, a held candy shows over the
// buttons, and the tutorial starts with nothing cut by the screen's edge.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "EngineTestSupport.h"
#include "desktop/ScreenshotRuntime.h"
#include "frontend/SelectionS.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/World.h"
#include "scenes/GameSetup.h"
#include "sdl/AssetPack.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct Pixel {
    int r, g, b;
    int distance(Pixel o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class Screens : public ::testing::Test {
protected:
    /// The pictures the build baked for the game, read once for the whole suite.
    static void SetUpTestSuite() {
        std::string error;
        assets = sdl::AssetPack::open(std::filesystem::path(SALADBAR_BINARY).parent_path() / "assets", error)
                     .release();
        ASSERT_NE(assets, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete assets;
        assets = nullptr;
    }
    static sdl::AssetPack* assets;

    engine::World world{7};

    void SetUp() override { game::prepare(world); }

    /// Opens `scene` as choosing `level` in the level selection would, and plays it a moment.
    void open(int level, int scene, float seconds = 0.1f) {
        world.prefs().setInt("Privacy", 1);
        world.prefs().setInt("rate", 1);
        SelectionS::recordChoice(world, level);
        SelectionS::route(world);
        world.cancelSceneLoad();
        world.loadSceneNow(scene);
        run(seconds);
    }
    void run(float seconds) { enginetest::steps(world, static_cast<int>(seconds / kDt + 0.5f), kDt); }

    Surface shoot(int w, int h) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("saladbar-screen-" + std::to_string(::getpid()) + ".png");
        std::string error;
        EXPECT_TRUE(desktop::saveScreenshot(world, file.string(), {float(w), float(h)}, *assets, error)) << error;
        Surface loaded(IMG_Load(file.string().c_str()));
        std::filesystem::remove(file);
        if (!loaded) {
            ADD_FAILURE() << "cannot read the screenshot back: " << IMG_GetError();
            return nullptr;
        }
        return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }

    static Pixel at(const SDL_Surface* s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    /// The average colour over a square of `half` pixels either side of a world point.
    Pixel around(const SDL_Surface* s, engine::Vec2 point, int half = 6) {
        const engine::Vec2 c =
            world.mainCamera()->worldToScreen({point.x, point.y, 0}, {float(s->w), float(s->h)});
        int r = 0, g = 0, b = 0, n = 0;
        for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
            for (int x = int(c.x) - half; x <= int(c.x) + half; ++x, ++n) {
                const Pixel p = at(s, x, y);
                r += p.r, g += p.g, b += p.b;
            }
        return {r / n, g / n, b / n};
    }
    engine::Vec2 centreOf(const char* name) { return enginetest::drawnCentre(*world.findAny(name)); }
};

sdl::AssetPack* Screens::assets = nullptr;

struct ShapeCase {
    const char* name;
    int level, scene, w, h;
};

using enginetest::PrintTo;

class ScreenShapes : public Screens, public ::testing::WithParamInterface<ShapeCase> {};

// Beyond the camera's picture, each screen row (or column) goes on as it ends at the picture's
// edge: no bars. Props at the very edge may differ, so most lines, not all, must match.
TEST_P(ScreenShapes, MarginsContinueTheBackground) {
    const ShapeCase& c = GetParam();
    open(c.level, c.scene, 1.0f);
    const Surface shot = shoot(c.w, c.h);
    ASSERT_TRUE(shot);
    const engine::Viewport v = world.mainCamera()->viewport({float(c.w), float(c.h)});
    const bool sideways = v.x >= 1.0f;
    ASSERT_TRUE(sideways || v.y >= 1.0f) << "this shape leaves no margin";
    const int lines = sideways ? c.h : c.w;
    int alike = 0, checked = 0;
    for (int i = 0; i < lines; i += 8, ++checked) {
        const int inLeft = static_cast<int>(sideways ? v.x : v.y) + 3;
        const int inRight = static_cast<int>(sideways ? v.x + v.w : v.y + v.h) - 4;
        const int outRight = (sideways ? c.w : c.h) - 2;
        const auto px = [&](int along) { return sideways ? at(shot.get(), along, i) : at(shot.get(), i, along); };
        alike += px(1).distance(px(inLeft)) < 30 && px(outRight).distance(px(inRight)) < 30;
    }
    EXPECT_GE(alike * 10, checked * 9) << alike << " of " << checked << " lines go on into the margins";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenShapes,
    ::testing::Values(ShapeCase{"MenuAt16by9", 1, 0, 1280, 720}, ShapeCase{"LevelsAt4by3", 1, 1, 1024, 768},
                      ShapeCase{"RestaurantAt20by9", 2, 2, 2400, 1080},
                      ShapeCase{"RestaurantAt4by3", 2, 2, 1024, 768}, ShapeCase{"MemoryAt20by9", 3, 3, 2400, 1080},
                      ShapeCase{"TutorialAt20by9", 1, 6, 2400, 1080}),
    enginetest::rowName);

struct LockCase {
    const char* name;
    int level, scene;
    const char* button;
    bool byInteractable;  // locked through the interactable flag rather than the behaviour's switch
};

class LockedButtons : public Screens, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockedButtons, LookDimmerThanWhenTheyCanBePressed) {
    const LockCase& c = GetParam();
    open(c.level, c.scene, 1.0f);
    auto* button = world.findAny(c.button)->getComponent<engine::Button>();
    const auto lock = [&](bool locked) {
        if (c.byInteractable)
            button->setInteractable(!locked);
        else
            button->setEnabled(!locked);
    };
    lock(true);
    const Surface locked = shoot(1280, 720);
    lock(false);
    const Surface pressable = shoot(1280, 720);
    ASSERT_TRUE(locked && pressable);
    const Pixel dim = around(locked.get(), centreOf(c.button), 12);
    const Pixel bright = around(pressable.get(), centreOf(c.button), 12);
    EXPECT_GT(dim.distance(bright), 40) << "locked and pressable look alike";
}

INSTANTIATE_TEST_SUITE_P(Buttons, LockedButtons,
                         ::testing::Values(LockCase{"TutorialCart", 1, 6, "OrderBtn", false},
                                           LockCase{"RestaurantIngredient", 2, 2, "ItemBtn7", true}),
                         enginetest::rowName);

TEST_F(Screens, HeldCandyShowsOverTheIngredientButtons) {
    open(2, 2, 0.6f);
    ASSERT_TRUE(enginetest::tapNamed(world, "ContinueBtn", kDt));
    run(0.5f);
    const engine::Vec2 candy = centreOf("Candy 1");
    const engine::Vec2 button = centreOf("ItemBtn7");
    enginetest::pressAt(world, candy.x, candy.y);
    world.step(kDt);
    enginetest::moveTo(world, button.x, button.y);
    run(0.1f);
    const Surface held = shoot(1280, 720);
    enginetest::release(world);
    run(0.1f);
    const Surface letGo = shoot(1280, 720);
    ASSERT_TRUE(held && letGo);
    EXPECT_GT(around(held.get(), button).distance(around(letGo.get(), button)), 40)
        << "the held candy is hidden behind the button";
}

TEST_F(Screens, TutorialStartsWithNothingCutByTheScreenEdge) {
    open(1, 6, kDt);
    const Surface first = shoot(1280, 720);
    // The same frame without what walks in or rides the belt: the edges must not change.
    for (const char* walker : {"Dish1", "Dish2", "Customer1", "Customer2"}) world.findAny(walker)->setActive(false);
    const Surface scenery = shoot(1280, 720);
    ASSERT_TRUE(first && scenery);
    for (const int x : {0, 1, 1278, 1279})
        for (int y = 0; y < 720; ++y)
            ASSERT_EQ(at(first.get(), x, y).distance(at(scenery.get(), x, y)), 0) << "at " << x << ", " << y;
}

// At level 2 dishes 1 and 2 are in play: the other pages show their lock over the whole page.
TEST_F(Screens, RecipePagesOfDishesNotInPlayAreCoveredByTheirLock) {
    open(2, 2, 0.6f);
    ASSERT_TRUE(enginetest::tapNamed(world, "ContinueBtn", kDt));
    ASSERT_TRUE(enginetest::tapNamed(world, "MenuBtn", kDt));
    for (const auto& [page, covered] : {std::pair{5, true}, std::pair{2, false}, std::pair{10, true}}) {
        SCOPED_TRACE("page " + std::to_string(page));
        ASSERT_TRUE(enginetest::tapNamed(world, "Page" + std::to_string(page), kDt));
        run(0.1f);
        EXPECT_EQ(world.find("PageLockPicture" + std::to_string(page)) != nullptr, covered);
    }
}

}  // namespace
