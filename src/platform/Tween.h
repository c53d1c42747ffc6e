// Tweens: values eased from where they are to a target over time, bound to their target.
//
//   tween::color(sprite, colors::white, 0.1f).onComplete([this] { arrived(); });
//
// A tween captures its start value when it begins (after its delay), runs on game time, updates
// in the order tweens were started, and dies with its target: its completion never runs on a
// dead one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace engine {

class Component;
class Object;
class SpriteRenderer;
class Image;
class World;

enum class Ease { Linear, OutQuad, OutElastic };

class Tween {
public:
    /// Builder: called at once on the tween just created.
    Tween& delay(float seconds);
    Tween& ease(Ease e);
    Tween& elastic(float amplitude, float period);  ///< OutElastic with these parameters
    /// Treat the duration given at creation as a speed in units per second.
    Tween& speedBased();
    /// Repeat `count` times (-1: without end); each repetition starts again from the start value.
    Tween& loops(int count);
    Tween& onComplete(std::function<void()> action);
    /// As above, for an action that works on `owner` (a component other than the target's): it runs
    /// only if `owner` still lives when the tween completes.
    Tween& onComplete(const Component& owner, std::function<void()> action);

    void kill() { killed_ = true; }
    bool done() const { return killed_ || finished_; }

    // Engine side.
    using Begin = std::function<void(Tween&)>;   ///< captures start values
    using Apply = std::function<void(float)>;    ///< eased progress 0..1 applied to the target
    using Distance = std::function<float()>;     ///< for speed-based timing, after begin
    Tween(LifeToken target, float duration, Begin begin, Apply apply, Distance distance = {});
    /// Advances by `dt` seconds; returns false once finished or dead.
    bool advance(float dt);

private:
    float eased(float t) const;

    std::shared_ptr<const bool> target_;
    float duration_;
    float delay_ = 0.0f;
    float elapsed_ = 0.0f;
    Ease ease_ = Ease::Linear;
    float amplitude_ = 1.0f;
    float period_ = 0.3f;
    bool speedBased_ = false;
    int loops_ = 1;
    int loopsDone_ = 0;
    bool begun_ = false;
    bool killed_ = false;
    bool finished_ = false;
    Begin begin_;
    Apply apply_;
    Distance distance_;
    std::function<void()> onComplete_;
    std::shared_ptr<const bool> owner_;
};

namespace tween {
Tween& move(Object& target, Vec3 to, float duration);       ///< world position
Tween& localMove(Object& target, Vec3 to, float duration);  ///< local position
/// A local move whose y rises `height` above the straight line and back, `jumps` times.
Tween& localJump(Object& target, Vec3 to, float height, int jumps, float duration);
Tween& scale(Object& target, Vec3 to, float duration);      ///< local scale
Tween& color(SpriteRenderer& target, Color to, float duration);
Tween& fill(Image& target, float to, float duration);
}  // namespace tween

}  // namespace engine
