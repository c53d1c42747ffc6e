// RewardedAd: a full-screen advert the player chooses to watch for a reward. Showing uses it up;
// it stays on screen until the player closes it (AdsSdk::closeShownRewarded).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/AdEvent.h"
#include "platform/AdRequest.h"
#include "platform/Ref.h"

namespace engine {

class AdsSdk;

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    /// The message of a show that finds nothing loaded.
    static constexpr const char* kNotReady = "Ad not ready";
    /// The message of a show while another advert covers the screen.
    static constexpr const char* kAnotherShowing = "Another ad is showing";

    static std::shared_ptr<RewardedAd> create(AdsSdk& sdk, std::string unitId);

    const std::string& unitId() const { return unitId_; }

    void load(const AdRequest& request);
    bool isLoaded() const { return loaded_; }
    /// Covers the screen with the loaded advert, or raises failed-to-show.
    void show();

    AdEvent<> onLoaded;
    AdEvent<std::string> onFailedToLoad;
    AdEvent<> onOpening;
    AdEvent<std::string> onFailedToShow;
    AdEvent<> onUserEarnedReward;
    AdEvent<> onClosed;

private:
    RewardedAd(AdsSdk& sdk, std::string unitId);
    void answer(std::uint64_t generation, const std::string* error);

    Ref<AdsSdk> sdk_;
    std::string unitId_;
    bool loaded_ = false;
    std::uint64_t generation_ = 0;  ///< only the answer to the latest load counts
};

}  // namespace engine
