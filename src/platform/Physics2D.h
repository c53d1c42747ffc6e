// Physics2D: 2D physics on Box2D. Colliders become fixtures, triggers report contact begins to
// both objects after the step, and point queries find the collider drawn on top.
//
// Box2D only makes contacts where a body is dynamic, so every object with a collider gets a hidden
// dynamic body with no gravity, placed where its object is before each step. The game only sees
// the Rigidbody2D components it or its scene added.
//
// Each step looks only at the objects the world lists as holding a collider or a rigid body. A
// body's fixtures are built again only when its colliders change (added, removed, switched,
// reshaped, or gaining or losing an area); an object that is only scaled keeps its fixtures,
// reshaped in place. A collider thinner than Box2D's linear slop has no fixture and touches nothing.
//
// Physics costs what moves: a body the game left alone sleeps until it is moved, reshaped or
// starts to fall, and the world is not stepped at all while nothing was made, moved, reshaped or
// removed and nothing falls, once the steps that follow the last change have run. While nothing
// falls, a step takes no time: Box2D finds and tests contacts without its solver, and a body the
// solver would have moved by a rounding is put there. Only pairs with a trigger get contacts. Bodies are made and destroyed in the order their objects were
// made, so the contacts come in the same order wherever the objects lie in memory.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Math.h"

namespace engine {

class Object;
class World;

class Physics2D {
public:
    explicit Physics2D(World& world);
    ~Physics2D();

    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g);

    /// The object whose collider contains the world point; where several do, the one drawn on top.
    Object* overlapPoint(Vec2 point);
    /// What a press at the world point picks: the object overlapPoint() finds, or else the one
    /// whose collider's touch box holds the point with its centre nearest to it.
    Object* touchedAt(Vec2 point);

    /// Engine: one fixed step of `dt` seconds, then the trigger callbacks.
    void step(float dt);
    /// Engine: forget everything (a scene load); bodies are made again as needed.
    void clear();
    /// How many times a body's fixtures were built again after their first build (a collider
    /// added, removed, switched or reshaped), for tests and benchmarks of the bookkeeping.
    std::uint64_t fixtureRebuilds() const { return fixtureRebuilds_; }

private:
    struct Impl;
    World& world_;
    Vec2 gravity_{0.0f, -9.81f};
    std::uint64_t fixtureRebuilds_ = 0;
    std::uint64_t steps_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
