#include "frontend/BgSoundController.h"

#include "platform/World.h"

void BgSoundController::awake() {
    if (instance && instance.get() != &object()) {
        world().destroyImmediate(object());
        return;
    }
    instance = &object();
    world().dontDestroyOnLoad(object());
}
