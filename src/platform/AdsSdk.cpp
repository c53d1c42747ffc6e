/*
 * Answers advert loads from a queue and keeps track of the one full-screen advert on screen.
 * initialize and requestLoad only append closures to pending_; deliverPending runs them later.
 * cover puts an advert up if the screen is free, and the closing methods take it down before they
 * raise its events.
 */
#include "platform/AdsSdk.h"

#include "platform/InterstitialAd.h"
#include "platform/Log.h"
#include "platform/RewardedAd.h"

namespace engine {

namespace {
const char* kindName(AdsSdk::Kind kind) {
    switch (kind) {
        case AdsSdk::Kind::Banner:
            return "banner";
        case AdsSdk::Kind::Interstitial:
            return "interstitial";
        case AdsSdk::Kind::Rewarded:
            return "rewarded";
    }
    return "advert";
}
}  // namespace

AdsSdk::AdsSdk(Log& log) : log_(log) {}

// Marks the shared token dead, so Refs still held by adverts see that the SDK is gone.
AdsSdk::~AdsSdk() {
    *life_ = false;
}

void AdsSdk::initialize(std::function<void()> onComplete) {
    ++counters_.initialisations;
    // Consent is read when the closure runs, so a change made before delivery still shows in the
    // log.
    pending_.push_back([this, onComplete = std::move(onComplete)] {
        log_.write(std::string("ads: initialised, mediation consent ") +
                   (mediationConsent_ ? "given" : "refused"));
        if (onComplete) onComplete();
    });
}

void AdsSdk::deliverPending() {
    // What the answers ask for in turn is answered on the next frame, as a real network would.
    const auto due = std::move(pending_);
    pending_.clear();
    for (const auto& answer : due) answer();
}

bool AdsSdk::pausesGame() const {
    return pauseGameWhileAdShown_ && covered();
}

void AdsSdk::requestLoad(Kind kind, const std::string& unitId, const AdRequest& request, LoadAnswer answer) {
    requests_.push_back({kind, unitId, request});
    // Never still records the request but drops the answer, so the callback does not run.
    if (outcome_ == Outcome::Never) return;
    // The outcome is fixed at the request; a later setOutcome doesn't alter loads already queued.
    const bool fill = outcome_ == Outcome::Succeed;
    pending_.push_back([this, kind, unitId, fill, answer = std::move(answer)] {
        const std::string line = std::string("ads: ") + kindName(kind) + " " + unitId;
        if (fill) {
            log_.write(line + " loaded");
            answer(nullptr);
        } else {
            const std::string error = kNoFill;
            log_.write(line + " failed to load: " + error);
            // The pointer is to a local string and is valid only during the call.
            answer(&error);
        }
    });
}

bool AdsSdk::cover(std::shared_ptr<InterstitialAd> ad) {
    if (covered()) return false;
    ++counters_.interstitialShows;
    log_.write("ads: interstitial " + ad->unitId() + " shown");
    shownInterstitial_ = std::move(ad);
    return true;
}

bool AdsSdk::cover(std::shared_ptr<RewardedAd> ad) {
    if (covered()) return false;
    log_.write("ads: rewarded " + ad->unitId() + " shown");
    shownRewarded_ = std::move(ad);
    return true;
}

void AdsSdk::closeShownInterstitial() {
    // Off the screen first, so whatever the closed handlers show next finds the screen free.
    const auto ad = std::move(shownInterstitial_);
    shownInterstitial_.reset();
    if (!ad) return;
    log_.write("ads: interstitial " + ad->unitId() + " closed");
    ad->onClosed.raise();
}

void AdsSdk::closeShownRewarded(bool earned) {
    // This local keeps the advert alive while its handlers run, even if they release the game's
    // own reference.
    const auto ad = std::move(shownRewarded_);
    shownRewarded_.reset();
    if (!ad) return;
    log_.write(std::string("ads: rewarded ") + ad->unitId() + " closed" + (earned ? ", reward earned" : ""));
    if (earned) ad->onUserEarnedReward.raise();
    ad->onClosed.raise();
}

}  // namespace engine
