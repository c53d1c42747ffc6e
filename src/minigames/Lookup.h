// Lookup: the mini games reach their scene by object names; these read a part of a named object.
#pragma once

#include <string_view>

#include "platform/AudioSource.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace minigame {

/// The component T of the active object `name`, or nullptr when either is missing.
template <class T>
T* findPart(const engine::World& world, std::string_view name) {
    engine::Object* o = world.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

/// Plays the audio source of the active object `name`; a missing source stays silent.
inline void playSound(const engine::World& world, std::string_view name) {
    if (auto* source = findPart<engine::AudioSource>(world, name)) source->play();
}

}  // namespace minigame
