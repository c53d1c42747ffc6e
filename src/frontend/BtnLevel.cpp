/*
 * Opens or padlocks one level button from the saved level, once, in awake(). While it stays
 * locked, update() watches for presses that land on it or on something inside it, plays the
 * refusal sound and starts Shake() afresh.
 */
#include "frontend/BtnLevel.h"

#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/PlaySound.h"
#include "platform/World.h"
#include "rules/Progress.h"

void BtnLevel::awake() {
    auto* image = object().getComponent<engine::Image>();
    if (image) image->setSprite("Selection/Locked");
    // A fresh install has level 1 open; the scene keeps a locked button unreactive.
    home_ = object().localPosition();
    // With nothing saved the level reads as 1: button 1 passes (1 < 1 is false), button 2 returns
    // here still locked.
    if (world().prefs().getInt(keys::level, 1) < unlockMeAt) return;
    locked_ = false;
    if (image) image->setSprite("Selection/" + std::to_string(unlockMeAt));
    if (auto* button = object().getComponent<engine::Button>()) {
        button->setEnabled(true);
        button->setInteractable(true);
    }
}

void BtnLevel::update() {
    engine::World& w = world();
    if (!locked_ || !w.input().pointerWentDown()) return;
    for (const engine::Object* o = w.uiHit(w.pointerWorld().xy()); o; o = o->parent()) {
        if (o != &object()) continue;
        engine::playSound(w, lockedSound);
        // Two shakes at once would fight over the position.
        if (shaking_) stopSequence(shaking_);
        shaking_ = startSequence(Shake());
        return;
    }
}

engine::Sequence BtnLevel::Shake() {
    // A quick "no" from side to side, dying away, back where it stood.
    for (const float dx : {0.14f, -0.14f, 0.1f, -0.1f, 0.05f, 0.0f}) {
        // Offsets count from home_, not from the current place, so a shake cut short leaves no
        // drift.
        object().setLocalPosition(home_ + engine::Vec3{dx, 0, 0});
        co_await engine::wait(0.04f);
    }
    shaking_ = 0;
}
