/*
 * Records only when the latest burst began and its random seed; whether it is still playing is
 * worked out from the world's clock, so nothing has to stop it.
 */
#include "platform/ParticleSystem.h"

#include "platform/Object.h"
#include "platform/World.h"

namespace engine {

void ParticleSystem::play() {
    startedAt_ = world().time().time;
    burstSeed_ = static_cast<unsigned>(world().random().range(0, 1 << 30));
    world().log().write("particles: " + object().name());
}

float ParticleSystem::age() const {
    if (startedAt_ < 0) return -1.0f;
    return static_cast<float>(world().time().time - startedAt_);
}

bool ParticleSystem::playing() const {
    const float a = age();
    // The end is excluded: with a lifetime of 1.5, age 1.5 is over.
    return a >= 0.0f && a < lifetime_;
}

}  // namespace engine
