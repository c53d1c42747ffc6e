// MiniGameFixture: a mini game as the program opens it, by choosing the level that leads to it, with
// frames stepped by hand, pointer taps at world points and readers the three games share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "EngineTestSupport.h"
#include "frontend/SelectionS.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "scenes/GameSetup.h"

template <class Game>
class MiniGameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    /// The world draws from `seed`; choosing `level` must lead to `scene`.
    MiniGameFixture(std::uint64_t seed, int level, int scene) : world{seed}, level_(level), scene_(scene) {}

    void SetUp() override {
        game::prepare(world);
        SelectionS::recordChoice(world, level_);
        SelectionS::route(world);
        ASSERT_EQ(world.pendingScene(), std::optional<int>(scene_));
        world.loadSceneNow(*world.pendingScene());
        game = world.template findComponent<Game>();
        ASSERT_NE(game, nullptr);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }
    void run(float seconds) { frames(static_cast<int>(seconds / kDt + 0.5f)); }
    engine::Vec2 screen(engine::Vec2 p) { return world.worldToScreen({p.x, p.y, 0}); }

    /// Pointer down at a world point (one frame), then up (the next).
    void tapAt(engine::Vec2 p) { enginetest::tapAt(world, p.x, p.y, kDt); }
    void tapButton(const std::string& name) { enginetest::tapNamed(world, name, kDt); }

    /// Presses `dragged` where it is and moves the pointer one frame's step to `to`; the object is
    /// then put exactly at `to` and released in the next frame (`beforeRelease` runs just before).
    void dropAt(engine::Object& dragged, engine::Vec3 to, const std::function<void()>& beforeRelease = {}) {
        world.input().queuePointerDown(screen(dragged.position().xy()));
        frames(1);
        world.input().queuePointerMove(screen(to.xy()));
        frames(1);
        dragged.setPosition(to);
        if (beforeRelease) beforeRelease();
        world.input().queuePointerUp();
        frames(1);
    }

    /// The intro shows after 0.5 s and its start button is tapped: the press lands in the second
    /// frame of the tap, which is where the game's clock starts for these tests.
    void pressContinue() {
        frames(31);
        ASSERT_TRUE(game->Target->activeSelf());
        tapButton("ContinuBtn");
    }

    engine::Image& bar() const { return *world.find("FillingBar")->template getComponent<engine::Image>(); }
    std::string caption() const {
        return world.find("LevelText")->template getComponent<engine::Text>()->text();
    }
    /// Sounds played by sources whose names start with `prefix`.
    int played(const std::string& prefix) { return world.log().count("sound: " + prefix); }

    engine::World world;
    Game* game = nullptr;

private:
    int level_;
    int scene_;
};
