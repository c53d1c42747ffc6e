/*
 * Turns the back key into a click on the first button in the list that passes reachable(); the
 * loop ends there, so one key press clicks at most one button.
 */
#include "frontend/BackKeyPress.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/World.h"

void BackKeyPress::update() {
    if (!world().input().backKeyDown()) return;
    for (const engine::Ref<engine::Object>& button : buttons) {
        engine::Object* b = button.get();
        if (!b || !reachable(*b)) continue;
        b->getComponent<engine::Button>()->click();
        return;
    }
}

bool BackKeyPress::reachable(engine::Object& button) const {
    const auto* b = button.getComponent<engine::Button>();
    const auto* face = button.getComponent<engine::Image>();
    // Missing parts fail first, so update() may use the Button pointer unchecked.
    if (!b || !face || !b->isActiveAndEnabled() || !b->interactable()) return false;
    // A panel over the button takes the press instead, as it would take a finger's.
    for (engine::Object* hit = world().uiHit(face->bounds().center()); hit; hit = hit->parent())
        if (hit->getComponent<engine::Button>()) return hit == &button;
    return false;
}
