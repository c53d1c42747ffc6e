/*
 * A toggle stores the choice first, then mutes from the store and draws the picture from the mute
 * state; a store without the key reads 0, sound on.
 */
#include "frontend/SoundSwitch.h"

#include "platform/Image.h"
#include "platform/World.h"

void SoundSwitch::apply(engine::World& world) {
    world.audio().setMuted(world.prefs().getInt(key, 0) == 1);
}

void SoundSwitch::awake() {
    apply(world());
    show();
}

void SoundSwitch::Toggle() {
    world().prefs().setInt(key, world().audio().muted() ? 0 : 1);
    apply(world());
    show();
}

void SoundSwitch::show() {
    if (auto* image = object().getComponent<engine::Image>())
        image->setSprite(world().audio().muted() ? offPicture : onPicture);
}
