#include "frontend/MainMenuAnimControl.h"

#include "platform/Animator.h"
#include "platform/World.h"

namespace {

void playOn(engine::World& world, const char* word, const char* state) {
    engine::Object* object = world.find(word);
    auto* animator = object ? object->getComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    // On before play: an animator switched on afterwards would start over from its entry state.
    animator->setEnabled(true);
    animator->play(state);
}

}  // namespace

void MainMenuAnimControl::SaladSecondAnim() {
    playOn(world(), "SaladText", "BarText2Anim");
}

void MainMenuAnimControl::BarSecondAnim() {
    playOn(world(), "BarText", "SaladText2Anim");
}
