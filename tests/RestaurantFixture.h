// RestaurantFixture: the real restaurant scene, opened for a level the way choosing it in the
// level selection does, with frames stepped by hand, taps by name and small readers.
//
// Class-level fields outlive a test: the shift's own set-up resets its counts, and loadLevel()
// routes every time, so the level's target, ceiling and time are always this test's.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "EngineTestSupport.h"
#include "frontend/SelectionS.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "restaurant/GamePlay.h"
#include "scenes/GameSetup.h"

class RestaurantFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    struct Pref {
        const char* key;
        int value;
    };

    engine::World world{7};

    RestaurantFixture() { game::prepare(world); }

    /// Writes `prefs`, chooses `level` and routes to it, then opens the restaurant (whatever scene
    /// the level would open first: a mini game won leads here with the same parameters).
    void loadLevel(int level, std::initializer_list<Pref> prefs = {}, bool online = true) {
        for (const Pref& p : prefs) world.prefs().setInt(p.key, p.value);
        world.system().setInternetReachable(online);
        SelectionS::recordChoice(world, level);
        SelectionS::route(world);
        world.loadSceneNow(2);
    }

    /// Loads `level` (with "rate" 1, so no popup stands in the way), waits for the target box and
    /// closes it: the shift runs.
    void startShift(int level, std::initializer_list<Pref> prefs = {}) {
        world.prefs().setInt("rate", 1);
        loadLevel(level, prefs);
        seconds(0.6f);
        ASSERT_TRUE(tap("ContinueBtn"));
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    /// Steps frames until `done` holds, for at most `limit` seconds; whether it came to hold.
    bool stepUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(std::lround(limit / kFrame)) && !done(); ++i) world.step(kFrame);
        return done();
    }

    engine::Object* find(std::string_view name) const { return world.find(name); }

    /// Presses and releases the pointer over an active object (two frames); false when none is there.
    bool tap(std::string_view name) { return enginetest::tapNamed(world, name, kFrame); }

    /// The text of an active label, or "<missing>".
    std::string text(std::string_view name) const {
        engine::Object* o = find(name);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing>";
    }

    bool active(std::string_view name) const { return find(name) != nullptr; }

    /// The button of an object, active or not (a stand-in that fails the test when there is none).
    engine::Button& button(std::string_view name) const {
        engine::Object* o = world.findAny(name);
        if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) return *b;
        ADD_FAILURE() << "no button named \"" << name << "\"";
        static engine::Button none;
        return none;
    }

    /// Live, active objects drawing `picture` as a sprite.
    int countSprite(std::string_view picture) const {
        int n = 0;
        world.visit([&](engine::Object& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* s = o.getComponent<engine::SpriteRenderer>(); s && s->sprite() == picture) ++n;
        });
        return n;
    }

    GamePlay& gamePlay() const {
        engine::Object* o = world.findAny("GamePlay");
        if (auto* g = o ? o->getComponent<GamePlay>() : nullptr) return *g;
        ADD_FAILURE() << "no GamePlay in the scene";
        static GamePlay none;
        return none;
    }
};
