// ParticleSystem: a short burst of glyphs (hearts, stars) when played.
#pragma once

#include <string>

#include "platform/Component.h"

namespace engine {

class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(std::string glyph, int count = 24, float lifetime = 1.5f)
        : glyph_(std::move(glyph)), count_(count), lifetime_(lifetime) {}

    void play();
    bool playing() const;
    /// Seconds of game time since the last play(), or < 0 when never played.
    float age() const;

    const std::string& glyph() const { return glyph_; }
    /// The catalog's picture of a burst's `glyph`: what the front end draws each particle with.
    static std::string picture(const std::string& glyph) { return "Particles/" + glyph; }
    int count() const { return count_; }
    float lifetime() const { return lifetime_; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    unsigned burstSeed() const { return burstSeed_; }
    /// Plays the burst just over `backdrop` (a UI picture, such as a panel's card) instead of over
    /// all the UI, so what is drawn after that picture (the panel's texts and buttons) stays in front.
    void setBackdrop(Object& backdrop) { backdrop_ = backdrop; }
    Object* backdrop() const { return backdrop_.get(); }

private:
    std::string glyph_ = "\u2B50";
    int count_ = 24;
    float lifetime_ = 1.5f;
    int sortingOrder_ = 200;
    double startedAt_ = -1.0;
    unsigned burstSeed_ = 0;
    Ref<Object> backdrop_;
};

}  // namespace engine
