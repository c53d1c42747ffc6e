// Physics2D: 2D physics on Box2D. Colliders become fixtures, triggers report contact begins to
// both objects after the step, and point queries find the collider drawn on top.
//
// Box2D only makes contacts where a body is dynamic, so every object with a collider gets a hidden
// dynamic body with no gravity, placed where its object is before each step. The game only sees
// the Rigidbody2D components it or its scene added.
#pragma once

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

    /// Engine: one fixed step of `dt` seconds, then the trigger callbacks.
    void step(float dt);
    /// Engine: forget everything (a scene load); bodies are made again as needed.
    void clear();

private:
    struct Impl;
    World& world_;
    Vec2 gravity_{0.0f, -9.81f};
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
