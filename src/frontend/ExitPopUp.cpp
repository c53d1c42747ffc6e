/*
 * Answers the back key with an exit prompt that takes the place of the main page's buttons until
 * NoButton brings them back. MainMenu::ExitIsOk is the gate shared with other screens: while it is
 * false the key does nothing here.
 */
#include "frontend/ExitPopUp.h"

#include "frontend/MainMenu.h"
#include "platform/AudioSource.h"
#include "platform/World.h"

namespace {

// An unset reference is skipped, so a scene may leave objects out.
void setShown(const engine::Ref<engine::Object>& object, bool on) {
    if (object) object->setActive(on);
}

}  // namespace

void ExitPopUp::awake() {
    setShown(ExitPopBg, false);
    setShown(blackTexture, false);
}

void ExitPopUp::update() {
    // Holding the key on an open prompt must not open it again.
    if (!MainMenu::ExitIsOk || !world().input().backKeyDown() || !ExitPopBg || ExitPopBg->activeSelf())
        return;
    world().log().write("Exit Button Pressed");
    setShown(ExitPopBg, true);
    setShown(blackTexture, true);
    // NoButton doesn't reopen this panel, it only restores the main page.
    setShown(PrivacyPanel, false);
    showMainPage(false);
}

void ExitPopUp::YesButton() {
    if (buttonAudioSource) buttonAudioSource->playOneShot(buttonClickSound);
    world().system().quit();
}

void ExitPopUp::NoButton() {
    if (buttonAudioSource) buttonAudioSource->playOneShot(buttonClickSound);
    MainMenu::ExitIsOk = true;
    setShown(ExitPopBg, false);
    setShown(blackTexture, false);
    showMainPage(true);
}

void ExitPopUp::showMainPage(bool on) {
    setShown(playOfMainPage, on);
    setShown(rateOfMainPage, on);
    setShown(PrivacyOfMainPage, on);
}
