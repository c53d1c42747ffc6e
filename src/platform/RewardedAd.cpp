/*
 * Runs one advert through load, answer and show, raising an event for each outcome. A load clears
 * the ready flag until its answer arrives, and a successful show uses the advert up.
 */
#include "platform/RewardedAd.h"

#include "platform/AdsSdk.h"

namespace engine {

std::shared_ptr<RewardedAd> RewardedAd::create(AdsSdk& sdk, std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(sdk, std::move(unitId)));
}

RewardedAd::RewardedAd(AdsSdk& sdk, std::string unitId) : sdk_(sdk), unitId_(std::move(unitId)) {}

void RewardedAd::load(const AdRequest& request) {
    AdsSdk* sdk = sdk_.get();
    if (!sdk) return;
    loaded_ = false;
    sdk->requestLoad(AdsSdk::Kind::Rewarded, unitId_, request,
                     [self = weak_from_this(), generation = ++generation_](const std::string* error) {
                         if (auto ad = self.lock()) ad->answer(generation, error);
                     });
}

void RewardedAd::answer(std::uint64_t generation, const std::string* error) {
    if (generation != generation_) return;
    loaded_ = !error;
    if (error)
        onFailedToLoad.raise(*error);
    else
        onLoaded.raise();
}

void RewardedAd::show() {
    AdsSdk* sdk = sdk_.get();
    if (!sdk) return;
    const auto keep = shared_from_this();  // a handler may drop the game's last hold on us
    if (!loaded_) {
        onFailedToShow.raise(kNotReady);
        return;
    }
    if (!sdk->cover(keep)) {
        onFailedToShow.raise(kAnotherShowing);
        return;
    }
    // Cleared only once the screen is covered, so a refused show leaves the advert loaded.
    loaded_ = false;
    onOpening.raise();
}

}  // namespace engine
