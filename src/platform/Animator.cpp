/*
 * Plays keyframed states on the object it belongs to. update advances time_ in the current state
 * and hands it to apply, which blends the two neighbouring keys and writes scale, position and
 * alpha. Scale and offset are relative to the rest pose saved by captureRest. When a state that
 * doesn't loop ends, its callback runs and its next state may follow.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace engine {

void Animator::addState(AnimationState state) {
    if (current_.empty()) current_ = state.name;
    states_.push_back(std::move(state));
}

const AnimationState* Animator::find(const std::string& name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::captureRest() {
    // Taken once, since a later capture would read an animated pose: rest scale 2 with key 1.5
    // gives 3, and captured again it would give 4.5.
    if (restCaptured_) return;
    restCaptured_ = true;
    restScale_ = object().localScale();
    restPosition_ = object().localPosition();
}

void Animator::play(const std::string& state) {
    if (!find(state)) return;
    captureRest();
    current_ = state;
    time_ = 0.0f;
    finished_ = false;
    // Shows the first pose at once rather than at the next update.
    if (const AnimationState* s = find(current_)) apply(*s, 0.0f);
}

void Animator::start() {
    captureRest();
    if (!states_.empty() && time_ == 0.0f) current_ = current_.empty() ? states_.front().name : current_;
}

void Animator::onEnable() {
    // Switched on again: start over from the entry state, as an animator does.
    if (!states_.empty()) current_ = states_.front().name;
    time_ = 0.0f;
    finished_ = false;
}

void Animator::update() {
    const AnimationState* state = find(current_);
    if (!state || finished_) return;
    time_ += world().time().deltaTime;
    if (time_ >= state->duration) {
        // The duration test keeps a zero-length loop from subtracting forever. With duration 0.5,
        // a time of 1.2 wraps to 0.2.
        if (state->loop && state->duration > 0.0f) {
            while (time_ >= state->duration) time_ -= state->duration;
        } else {
            apply(*state, state->duration);
            finished_ = true;
            const std::string next = state->next;
            if (state->onEnd) state->onEnd();
            // onEnd may have destroyed this animator, so no member is touched before this check.
            if (!alive()) return;
            // If onEnd already played another state, that choice stands.
            if (!next.empty() && current_ == state->name) play(next);
            return;
        }
    }
    apply(*state, time_);
}

void Animator::apply(const AnimationState& state, float t) {
    if (state.keys.empty()) return;
    // The last key is the default: it holds past the end of the keys and when there is only one.
    AnimationKey k = state.keys.back();
    for (std::size_t i = 0; i + 1 < state.keys.size(); ++i) {
        const AnimationKey& a = state.keys[i];
        const AnimationKey& b = state.keys[i + 1];
        if (t >= a.time && t <= b.time) {
            // Keys at 0 and 0.5 with t 0.125 give u 0.25; for two keys at the same time the later
            // one is taken.
            const float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
            k.scale = lerp(a.scale, b.scale, u);
            k.offset = lerp(a.offset, b.offset, u);
            k.alpha = lerp(a.alpha, b.alpha, u);
            break;
        }
        if (i == 0 && t < a.time) {
            k = a;
            break;
        }
    }
    Object& o = object();
    if (state.animatesScale) o.setLocalScale(scaled(restScale_, k.scale));
    if (state.animatesOffset) o.setLocalPosition(restPosition_ + k.offset);
    if (state.animatesAlpha) {
        if (auto* s = o.getComponent<SpriteRenderer>()) {
            Color c = s->color();
            c.a = k.alpha;
            s->setColor(c);
        }
        if (auto* i = o.getComponent<Image>()) {
            Color c = i->color();
            c.a = k.alpha;
            i->setColor(c);
        }
        if (auto* tx = o.getComponent<Text>()) {
            Color c = tx->color();
            c.a = k.alpha;
            tx->setColor(c);
        }
    }
}

}  // namespace engine
