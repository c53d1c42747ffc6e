#include "kitchen/CounterSounds.h"

#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/World.h"

namespace counterSounds {

std::string tapClip(std::string_view code) {
    return "Tap" + std::string(code);
}

bool pressRefused(engine::World& world) {
    if (!world.input().pointerWentDown()) return false;
    // The press goes to the first button up from what lies under the pointer, as a click does.
    for (engine::Object* o = world.uiHit(world.pointerWorld().xy()); o; o = o->parent())
        if (auto* b = o->getComponent<engine::Button>()) return !b->enabled() || !b->interactable();
    return false;
}

void play(engine::World& world, std::string_view who) {
    if (auto* source = world.findComponent<engine::AudioSource>(who)) source->playOneShot(source->clip());
}

void play(engine::World& world, std::string_view who, const std::string& clip) {
    if (auto* source = world.findComponent<engine::AudioSource>(who)) source->playOneShot(clip);
}

}  // namespace counterSounds
