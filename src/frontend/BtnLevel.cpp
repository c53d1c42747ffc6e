#include "frontend/BtnLevel.h"

#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/World.h"
#include "rules/Progress.h"

void BtnLevel::awake() {
    auto* image = object().getComponent<engine::Image>();
    if (image) image->setSprite("Selection/Locked");
    // A fresh install has level 1 open; the scene keeps a locked button unreactive.
    if (world().prefs().getInt(keys::level, 1) < unlockMeAt) return;
    if (image) image->setSprite("Selection/" + std::to_string(unlockMeAt));
    if (auto* button = object().getComponent<engine::Button>()) {
        button->setEnabled(true);
        button->setInteractable(true);
    }
}
