// Rigidbody2D: a physics body. Dynamic bodies fall by gravity x gravityScale; kinematic ones move
// only when told.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Rigidbody2D : public Behaviour<Rigidbody2D> {
public:
    enum class Type { Dynamic, Kinematic };

    Rigidbody2D() = default;
    explicit Rigidbody2D(Type type, float gravityScale = 1.0f) : type_(type), gravityScale_(gravityScale) {}

    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float g) { gravityScale_ = g; }

    /// Moves the body (and its object) to a world point, as a kinematic move in the fixed step.
    void movePosition(Vec2 target);

private:
    Type type_ = Type::Dynamic;
    float gravityScale_ = 1.0f;
};

}  // namespace engine
