// playSound: scenes keep their sounds on named objects; this plays the one of that name.
#pragma once

#include <string_view>

#include "platform/AudioSource.h"
#include "platform/World.h"

namespace engine {

/// Plays the audio source of the active object `name`; a missing source stays silent.
inline void playSound(const World& world, std::string_view name) {
    if (auto* source = world.findComponent<AudioSource>(name)) source->play();
}

}  // namespace engine
