// Animator: plays named keyframed states on its object (scale, offset from the rest position,
// alpha of the object's sprite or image), and calls a state's end event when it finishes.
// The same component serves where a scene speaks of an "animation component".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

struct AnimationKey {
    float time = 0.0f;
    Vec3 scale{1, 1, 1};  ///< multiplies the rest scale
    Vec3 offset{};        ///< added to the rest local position
    float alpha = 1.0f;
};

struct AnimationState {
    std::string name;
    float duration = 1.0f;
    bool loop = false;
    bool animatesScale = false;
    bool animatesOffset = false;
    bool animatesAlpha = false;
    std::vector<AnimationKey> keys;     ///< sorted by time; interpolated linearly
    std::function<void()> onEnd;        ///< the state's end event (scene content)
    std::string next;                   ///< state to go on with after the end ("" stays on the last pose)
};

class Animator : public Behaviour<Animator> {
public:
    /// The first state added is the entry state, played whenever the animator is switched on.
    void addState(AnimationState state);
    void play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    bool finished() const { return finished_; }

    void start() override;
    void onEnable() override;
    void update() override;

private:
    const AnimationState* find(const std::string& name) const;
    void apply(const AnimationState& state, float t);
    void captureRest();

    std::vector<AnimationState> states_;
    std::string current_;
    float time_ = 0.0f;
    bool finished_ = false;
    bool restCaptured_ = false;
    Vec3 restScale_{1, 1, 1};
    Vec3 restPosition_{};
};

}  // namespace engine
