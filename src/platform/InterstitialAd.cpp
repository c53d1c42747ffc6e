/*
 * Carries a full-screen advert through loading, showing and destruction, leaving the requests and
 * the covering of the screen to the SDK. A load's reply arrives in answer(), which sets the flag
 * show() requires; a successful show clears it, so each showing takes a new load.
 */
#include "platform/InterstitialAd.h"

#include "platform/AdsSdk.h"

namespace engine {

std::shared_ptr<InterstitialAd> InterstitialAd::create(AdsSdk& sdk, std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(sdk, std::move(unitId)));
}

InterstitialAd::InterstitialAd(AdsSdk& sdk, std::string unitId) : sdk_(sdk), unitId_(std::move(unitId)) {}

void InterstitialAd::load(const AdRequest& request) {
    AdsSdk* sdk = sdk_.get();
    if (!sdk || destroyed_) return;
    loaded_ = false;
    // The callback holds only a weak reference, so a pending request does not keep the advert
    // alive. Its generation number lets answer() drop the reply to a superseded load.
    sdk->requestLoad(AdsSdk::Kind::Interstitial, unitId_, request,
                     [self = weak_from_this(), generation = ++generation_](const std::string* error) {
                         if (auto ad = self.lock()) ad->answer(generation, error);
                     });
}

void InterstitialAd::answer(std::uint64_t generation, const std::string* error) {
    if (destroyed_ || generation != generation_) return;
    // Set before the handlers run, so an onLoaded handler can already call show().
    loaded_ = !error;
    if (error)
        onFailedToLoad.raise(*error);
    else
        onLoaded.raise();
}

void InterstitialAd::show() {
    AdsSdk* sdk = sdk_.get();
    if (!sdk || !isLoaded() || !sdk->cover(shared_from_this())) return;
    loaded_ = false;
    onOpened.raise();
}

void InterstitialAd::destroy() {
    destroyed_ = true;
    loaded_ = false;
    clearHandlers();
}

void InterstitialAd::click() {
    const AdsSdk* sdk = sdk_.get();
    if (!sdk || sdk->shownInterstitial_.get() != this) return;  // only the advert on screen takes taps
    onLeftApplication.raise();
}

}  // namespace engine
