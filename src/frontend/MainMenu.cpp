/*
 * Sets the menu up on waking, then lets timers take over: the title's animators start after 0.5 s,
 * the letters get colliders after 1.5 s and the main buttons appear after 3.5 s. A tap is matched
 * to a sound through the first character of the name of the object it hits. ExitIsOk goes with the
 * privacy notice: false when the notice is put up, true when it is confirmed or was confirmed
 * before.
 */
#include "frontend/MainMenu.h"

#include <string>

#include "frontend/MobAdsNetwork.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/PolygonCollider2D.h"
#include "platform/World.h"
#include "rules/Progress.h"

namespace {

constexpr float kLettersTappableAfter = 1.5f;  // the title has landed by then

void switchAnimator(engine::World& world, const char* name, bool on) {
    if (engine::Object* word = world.find(name))
        if (auto* animator = word->getComponent<engine::Animator>()) animator->setEnabled(on);
}

}  // namespace

void MainMenu::awake() {
    if (engine::Camera* camera = world().mainCamera()) camera->setAspect(1.5f);
    // Consent is granted afresh at every start (a decline lasts until the menu opens again); the
    // advert stand-in sends nothing anywhere, and its requests read this key.
    world().prefs().setInt(keys::consentSet, 1);

    if (world().prefs().getInt(keys::privacy, 0) != 0) {
        if (PrivacyBox) PrivacyBox->setActive(false);
        ExitIsOk = true;
        // A banner view exists only after the SDK has been initialised. Before that there is
        // nothing to show, so the SDK is started instead, and its completion loads the banner.
        if (MobAdsNetwork::instance) {
            if (MobAdsNetwork::instance->initialized)
                MobAdsNetwork::instance->showBanner();
            else
                MobAdsNetwork::instance->InitializeAds();
        }
    } else {
        world().log().write("privacy notice not confirmed yet");
        if (PrivacyBox) PrivacyBox->setActive(true);
        ExitIsOk = false;
    }

    if (MainBtns) MainBtns->setActive(false);
    Alphabets.clear();
    for (engine::Object* letter : world().findAllWithTag("Alphabets")) Alphabets.emplace_back(letter);
    // Both words are held still here until TitleShow switches them on.
    switchAnimator(world(), "SaladText", false);
    switchAnimator(world(), "BarText", false);

    startSequence(TitleShow());
    startSequence(MainBtnShow());
    invoke([this] { ColidrsAlphabets(); }, kLettersTappableAfter);
}

engine::Sequence MainMenu::TitleShow() {
    co_await engine::wait(0.5f);
    switchAnimator(world(), "SaladText", true);
    switchAnimator(world(), "BarText", true);
}

engine::Sequence MainMenu::MainBtnShow() {
    co_await engine::wait(3.5f);
    if (MainBtns) MainBtns->setActive(true);
}

// overlapPoint in update finds objects by their colliders, so this is the step that lets a letter
// answer a tap.
void MainMenu::ColidrsAlphabets() {
    for (const auto& letter : Alphabets)
        if (letter) letter->addComponent<engine::PolygonCollider2D>();
}

void MainMenu::update() {
    if (!world().input().pointerWentDown()) return;
    engine::Object* hit = world().physics().overlapPoint(world().pointerWorld().xy());
    // A nameless object has no letter to say.
    if (!hit || hit->name().empty()) return;
    // An object named "S2" gives "S" and so looks for "Sound_S"; without such an object, or
    // without an audio source on it, the tap stays silent.
    const std::string letter = hit->name().substr(0, 1);
    world().log().write("Letter " + letter);
    if (engine::Object* voice = world().find("Sound_" + letter))
        if (auto* source = voice->getComponent<engine::AudioSource>()) source->play();
}

void MainMenu::Play() {
    world().loadScene(1);
}

void MainMenu::Rate() {
    world().system().openUrl("market://details?id=" + world().system().appIdentifier());
}

void MainMenu::PrivacyBtn() {
    ExitIsOk = false;
    if (PrivacyBox) PrivacyBox->setActive(true);
}

void MainMenu::PrivacyOkBtn() {
    ExitIsOk = true;
    if (PrivacyBox) PrivacyBox->setActive(false);
}
