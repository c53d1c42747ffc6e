// Small value types shared by the whole engine: 2D/3D vectors and RGBA colours.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec2 xy() const { return {x, y}; }
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

/// Component-wise product, used to apply a parent's scale.
inline Vec3 scaled(Vec3 a, Vec3 s) { return {a.x * s.x, a.y * s.y, a.z * s.z}; }

/// Distance in the x-y plane, ignoring z.
inline float distanceXY(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Exact at both ends (a + (b - a) alone can miss b by a rounding step): a finished tween lands on its
// target, and an axis that does not change stays exactly where it was.
inline float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(Color, Color) = default;
};

inline Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color clear{1, 1, 1, 0};  ///< white, fully transparent: how the game hides a sprite
}  // namespace colors

}  // namespace engine
