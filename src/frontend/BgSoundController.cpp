#include "frontend/BgSoundController.h"

#include "frontend/SoundSwitch.h"
#include "platform/World.h"

void BgSoundController::awake() {
    if (instance && instance.get() != &object()) {
        world().destroyImmediate(object());
        return;
    }
    instance = &object();
    world().dontDestroyOnLoad(object());
    SoundSwitch::apply(world());  // the sound the player left off stays off from the first note
}
