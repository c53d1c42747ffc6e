// InterstitialAd: a full-screen advert, loaded ahead and shown at a break in the game. Showing
// uses it up; it stays on screen until the player closes it (AdsSdk::closeShownInterstitial).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/AdEvents.h"
#include "platform/AdRequest.h"
#include "platform/Ref.h"

namespace engine {

class AdsSdk;

class InterstitialAd : public AdEvents, public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> create(AdsSdk& sdk, std::string unitId);

    const std::string& unitId() const { return unitId_; }

    void load(const AdRequest& request);
    bool isLoaded() const { return loaded_; }
    /// Covers the screen with the loaded advert; nothing when it is not loaded or another covers it.
    void show();
    /// Loads nothing and raises nothing afterwards; if on screen, it stays there until closed.
    void destroy();

    /// The player taps the shown advert: its page opens outside the game.
    void click();

private:
    InterstitialAd(AdsSdk& sdk, std::string unitId);
    void answer(std::uint64_t generation, const std::string* error);

    Ref<AdsSdk> sdk_;
    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
    std::uint64_t generation_ = 0;  ///< only the answer to the latest load counts
};

}  // namespace engine
