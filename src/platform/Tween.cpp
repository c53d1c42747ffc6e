/*
 * Animates a value over time by calling a tween's callbacks from `advance`. The factories at the
 * end capture a raw target pointer and a shared start value, which the begin callback fills when
 * the delay is over. Each step then eases the progress and applies a blend from that start to the
 * goal. The life token is checked before the callbacks run, which is what keeps the raw pointers
 * usable.
 */
#include "platform/Tween.h"

#include <cmath>
#include <numbers>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace engine {

Tween::Tween(LifeToken target, float duration, Begin begin, Apply apply, Distance distance)
    : target_(std::move(target)),
      duration_(duration),
      begin_(std::move(begin)),
      apply_(std::move(apply)),
      distance_(std::move(distance)) {}

Tween& Tween::delay(float seconds) {
    delay_ = seconds;
    return *this;
}
Tween& Tween::ease(Ease e) {
    ease_ = e;
    return *this;
}
Tween& Tween::elastic(float amplitude, float period) {
    ease_ = Ease::OutElastic;
    amplitude_ = amplitude;
    period_ = period;
    return *this;
}
// Makes the duration count as a speed; it is converted once, when the tween begins, so calling
// this later changes nothing.
Tween& Tween::speedBased() {
    speedBased_ = true;
    return *this;
}
Tween& Tween::loops(int count) {
    loops_ = count;
    return *this;
}
// Clears any owner left by the other overload, so the action then depends on the target alone.
Tween& Tween::onComplete(std::function<void()> action) {
    onComplete_ = std::move(action);
    owner_.reset();
    return *this;
}
// The action is skipped if `owner` is destroyed before the tween finishes.
Tween& Tween::onComplete(const Component& owner, std::function<void()> action) {
    onComplete_ = std::move(action);
    owner_ = owner.lifeToken();
    return *this;
}

float Tween::eased(float t) const {
    switch (ease_) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::OutElastic: {
            if (t <= 0.0f) return 0.0f;
            // The decaying wave has not quite died out at 1 (2^-10 remains as a factor), so the
            // end is pinned to land exactly on the goal.
            if (t >= 1.0f) return 1.0f;
            constexpr float tau = 2.0f * std::numbers::pi_v<float>;
            const float period = period_ > 0.0f ? period_ : 0.3f;
            float amplitude = amplitude_;
            float shift;
            if (amplitude < 1.0f) {
                amplitude = 1.0f;
                // A quarter period makes the sine -1 at t = 0, so the curve starts at 0; the other
                // branch shifts by the arcsine to get the same start with a larger amplitude.
                shift = period / 4.0f;
            } else {
                shift = period / tau * std::asin(1.0f / amplitude);
            }
            return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * tau / period) + 1.0f;
        }
    }
    return t;
}

bool Tween::advance(float dt) {
    if (killed_ || finished_) return false;
    if (!target_ || !*target_) {
        killed_ = true;
        return false;
    }
    elapsed_ += dt;
    if (!begun_) {
        if (elapsed_ < delay_) return true;
        // Time beyond the delay counts towards the animation: with a 0.5 s delay and 0.3 s steps,
        // the second step starts 0.1 s in.
        elapsed_ -= delay_;
        begun_ = true;
        // Must run before the distance is asked for, since `localMove` measures from the start
        // value stored here.
        if (begin_) begin_(*this);
        if (speedBased_) {
            const float distance = distance_ ? distance_() : 0.0f;
            // A distance of 6 at speed 3 takes 2 seconds. Without a distance function or a
            // positive speed the duration is 0, and the tween jumps to its end.
            duration_ = duration_ > 0.0f ? distance / duration_ : 0.0f;
        }
    }
    // One long step can finish several loops: 1.2 s into 0.5 s loops completes two and leaves 0.2
    // s, applied as t = 0.4. A negative loop count never finishes, and 0 acts like 1.
    while (elapsed_ >= duration_) {
        ++loopsDone_;
        if (loops_ >= 0 && loopsDone_ >= loops_) {
            apply_(eased(1.0f));
            finished_ = true;
            // The target is checked again because applying the last value may have destroyed it.
            if (onComplete_ && *target_ && (!owner_ || *owner_)) onComplete_();
            return false;
        }
        // Without this exit, subtracting a zero duration would keep the loop running forever.
        if (duration_ <= 0.0f) {  // an endless loop of nothing to do: stop at the end
            apply_(eased(1.0f));
            return true;
        }
        elapsed_ -= duration_;
    }
    apply_(eased(elapsed_ / duration_));
    return true;
}

namespace tween {

namespace {
// Ownership passes to `addTween`; the returned reference lets callers chain settings.
Tween& make(World& world, const LifeToken& life, float duration, Tween::Begin begin, Tween::Apply apply,
            Tween::Distance distance = {}) {
    return addTween(world, std::make_unique<Tween>(life, duration, std::move(begin), std::move(apply),
                                                   std::move(distance)));
}
Tween& make(Object& target, float duration, Tween::Begin begin, Tween::Apply apply, Tween::Distance distance = {}) {
    return make(target.world(), target.lifeToken(), duration, std::move(begin), std::move(apply),
                std::move(distance));
}
}  // namespace

Tween& move(Object& target, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    Object* o = &target;
    return make(
        target, duration, [o, from](Tween&) { *from = o->position(); },
        [o, from, to](float t) { o->setPosition(lerp(*from, to, t)); },
        [o, to] { return std::sqrt(std::pow(to.x - o->position().x, 2.0f) + std::pow(to.y - o->position().y, 2.0f) +
                                   std::pow(to.z - o->position().z, 2.0f)); });
}

Tween& localMove(Object& target, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    Object* o = &target;
    return make(
        target, duration, [o, from](Tween&) { *from = o->localPosition(); },
        [o, from, to](float t) { o->setLocalPosition(lerp(*from, to, t)); },
        [from, to] {
            const Vec3 d = to - *from;
            return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        });
}

Tween& localJump(Object& target, Vec3 to, float height, int jumps, float duration) {
    auto from = std::make_shared<Vec3>();
    Object* o = &target;
    const int n = jumps < 1 ? 1 : jumps;
    return make(
        target, duration, [o, from](Tween&) { *from = o->localPosition(); },
        [o, from, to, height, n](float t) {
            Vec3 p = lerp(*from, to, t);
            const float phase = t * static_cast<float>(n);
            const float s = phase - std::floor(phase);
            // With 2 jumps, t = 0.25 gives s = 0.5 and the full height. From t = 1 on the arc is
            // flat, as elastic easing can overshoot 1 and would otherwise start another hop.
            const float arc = (t >= 1.0f) ? 0.0f : 4.0f * s * (1.0f - s);  // up and back down per jump
            p.y += height * arc;
            o->setLocalPosition(p);
        });
}

Tween& scale(Object& target, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    Object* o = &target;
    return make(
        target, duration, [o, from](Tween&) { *from = o->localScale(); },
        [o, from, to](float t) { o->setLocalScale(lerp(*from, to, t)); });
}

Tween& color(SpriteRenderer& target, Color to, float duration) {
    auto from = std::make_shared<Color>();
    SpriteRenderer* sprite = &target;  // the tween dies with the renderer, so this never dangles
    return make(
        target.world(), target.lifeToken(), duration, [sprite, from](Tween&) { *from = sprite->color(); },
        [sprite, from, to](float k) { sprite->setColor(lerp(*from, to, k)); });
}

Tween& fill(Image& target, float to, float duration) {
    auto from = std::make_shared<float>();
    Image* image = &target;
    // Tied to the image's own life token, so the tween stops once the image is destroyed.
    return make(
        target.world(), target.lifeToken(), duration, [image, from](Tween&) { *from = image->fillAmount(); },
        [image, from, to](float k) { image->setFillAmount(lerp(*from, to, k)); });
}

}  // namespace tween
}  // namespace engine
