// Shared pieces of the engine tests: a component whose hooks run what a test sets, a camera, and
// pointer helpers that press and release at world points.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace enginetest {

/// Runs whatever the test put in its hooks; each hook is optional. Copies carry the hooks along.
struct Probe : engine::Behaviour<Probe> {
    std::function<void(Probe&)> onStart, onFixed, onUpdate, onDestroyed, onDown, onDrag, onUp;
    std::function<void(Probe&, engine::Object&)> onTrigger;
    int awakes = 0;
    int starts = 0;
    int updates = 0;
    int fixedUpdates = 0;

    void awake() override { ++awakes; }
    void start() override {
        ++starts;
        if (onStart) onStart(*this);
    }
    void fixedUpdate() override {
        ++fixedUpdates;
        if (onFixed) onFixed(*this);
    }
    void update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void onTriggerEnter(engine::Object& other) override {
        if (onTrigger) onTrigger(*this, other);
    }
    void onPointerDown() override {
        if (onDown) onDown(*this);
    }
    void onPointerDrag() override {
        if (onDrag) onDrag(*this);
    }
    void onPointerUp() override {
        if (onUp) onUp(*this);
    }
    void onDestroy() override {
        if (onDestroyed) onDestroyed(*this);
    }
};

/// Appends "<who> <hook>" to a shared log from the hooks that need no setup after creation.
struct Recorder : engine::Behaviour<Recorder> {
    Recorder(std::vector<std::string>* log, std::string who) : log(log), who(std::move(who)) {}
    std::vector<std::string>* log;
    std::string who;
    void note(const std::string& what) const { log->push_back(who + " " + what); }
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDestroy() override { note("destroyed"); }
};

/// The camera the screen <-> world conversion goes through (without one it is the identity).
inline engine::Object& addMainCamera(engine::World& world) {
    engine::Object& camera = world.create("Main Camera");
    camera.addComponent<engine::Camera>();
    return camera;
}

inline engine::Vec2 screenAt(engine::World& world, float x, float y) {
    return world.worldToScreen({x, y, 0});
}

inline void pressAt(engine::World& world, float x, float y) {
    world.input().queuePointerDown(screenAt(world, x, y));
}
inline void moveTo(engine::World& world, float x, float y) {
    world.input().queuePointerMove(screenAt(world, x, y));
}
inline void release(engine::World& world) {
    world.input().queuePointerUp();
}

/// Press and release at a world point: two frames, as a finger does.
inline void tapAt(engine::World& world, float x, float y, float dt = 1.0f / 60.0f) {
    pressAt(world, x, y);
    release(world);
    world.step(dt);
    world.step(dt);
}

/// Where a finger taps an object: the centre of its UI picture, label or sprite, else its position.
inline engine::Vec2 drawnCentre(const engine::Object& o) {
    if (const auto* i = o.getComponent<engine::Image>()) return i->bounds().center();
    if (const auto* t = o.getComponent<engine::Text>()) return t->bounds().center();
    if (const auto* s = o.getComponent<engine::SpriteRenderer>()) return s->bounds().center();
    return o.position().xy();
}

/// Press (one frame) and release (the next) over the active object of that name; false, with a
/// test failure, when nothing active has the name.
inline bool tapNamed(engine::World& world, std::string_view name, float dt = 1.0f / 60.0f) {
    const engine::Object* o = world.find(name);
    if (!o) {
        ADD_FAILURE() << "nothing active named \"" << name << "\" to tap";
        return false;
    }
    const engine::Vec2 c = drawnCentre(*o);
    pressAt(world, c.x, c.y);
    world.step(dt);
    release(world);
    world.step(dt);
    return true;
}

inline void steps(engine::World& world, int frames, float dt) {
    for (int i = 0; i < frames; ++i) world.step(dt);
}

/// Names each parameterised test after its row: INSTANTIATE_TEST_SUITE_P(..., enginetest::rowName).
inline constexpr auto rowName = [](const auto& info) { return std::string(info.param.name); };

/// Rows of the test tables print as their name rather than as bytes (each file brings it in with
/// `using enginetest::PrintTo;` beside its rows, where the test framework looks for it).
template <class Row>
requires requires(const Row& row) {
    std::string_view(row.name);
}
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

}  // namespace enginetest
