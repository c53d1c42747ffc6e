/*
 * Stores the player's two privacy answers in the preferences, then passes on to the advert object
 * if there is one. While the notice is open MainMenu::ExitIsOk is false, which keeps ExitPopUp
 * from answering the back key.
 */
#include "frontend/ConcentAndPolicy.h"

#include "frontend/MainMenu.h"
#include "frontend/MobAdsNetwork.h"
#include "platform/World.h"
#include "rules/Progress.h"

void ConcentAndPolicy::Accept() {
    decideConsent(1);
}

void ConcentAndPolicy::Decline() {
    decideConsent(0);
}

void ConcentAndPolicy::decideConsent(int consent) {
    world().prefs().setInt(keys::consentSet, consent);
    if (consentPanel) consentPanel->setActive(false);
    // Only the first initialisation of a run takes the consent; every later request reads the key.
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
}

void ConcentAndPolicy::ShowPrivacy() {
    MainMenu::ExitIsOk = false;
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->HideBanner();
    if (privacyPanel) privacyPanel->setActive(true);
}

void ConcentAndPolicy::PrivacyOkay() {
    world().prefs().setInt(keys::privacy, 1);
    if (MobAdsNetwork::instance) {
        // An initialised network only needs its banner back, as ShowPrivacy hid it; otherwise
        // confirming the notice starts the initialisation.
        if (!MobAdsNetwork::instance->initialized)
            MobAdsNetwork::instance->InitializeAds();
        else
            MobAdsNetwork::instance->showBanner();
    }
    if (privacyPanel) privacyPanel->setActive(false);
    MainMenu::ExitIsOk = true;
}
