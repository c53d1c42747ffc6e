// MobAdsNetwork: the game's one door to the advertising SDK. The first facade of the run survives
// scene loads and every screen reaches it through `instance`; a copy that comes with a scene
// removes itself. It keeps a banner at the top of the screen, one interstitial loaded from a
// rotation of units and one rewarded advert loaded, and opens the store page for rating.
//
// Screens only ask: every operation returns at once and never calls back into them. On the
// desktop the shown adverts are our own placeholders, "AdBanner" and "AdInterstitial" with its
// close button "AdClose", kept under the facade's object so they live across scene loads.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdEvent.h"
#include "platform/AdRequest.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {
class BannerView;
class InterstitialAd;
class Object;
class RewardedAd;
}  // namespace engine

class MobAdsNetwork : public engine::Behaviour<MobAdsNetwork> {
public:
    /// The facade of the run, or empty.
    static inline engine::Ref<MobAdsNetwork> instance;
    static inline std::shared_ptr<engine::BannerView> bannerView;
    static inline std::shared_ptr<engine::InterstitialAd> interstitial;
    static inline std::shared_ptr<engine::RewardedAd> rewardedAd;

    // Settings, given by whoever creates the facade.
    std::string BannerID;
    std::string RewardedVideoId;
    std::string PackageName;                   ///< store identifier of the app, for RateUs
    std::vector<std::string> InterstitialIds;  ///< used in rotation; needs at least one
    bool bannerUsed = true;
    bool intersitialUsed = true;
    bool rewardedAdUsed = true;

    int interstitialCounter = -1;  ///< index of the interstitial unit loaded last
    bool initialized = false;      ///< the SDK reported that initialisation is complete
    std::function<void()> successAction;
    std::function<void()> failAction;

    /// Unscaled seconds the first retry after a failed load waits; each failure in a row doubles it.
    static constexpr double kFirstRetryWait = 1.0;
    static constexpr double kLongestRetryWait = 60.0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Starts the SDK once per run, with the player's consent for personalised adverts.
    void InitializeAds();
    /// A fresh request; reads the consent every time, so a later decision counts from then on.
    engine::AdRequest CreateAdRequest() const;
    void loadBanner();
    void showBanner();
    void HideBanner();
    /// Loads unit `id`, or the next unit of the rotation when `id` is not one of them.
    void LoadInterstitial(int id);
    /// Loads the next unit of the rotation.
    void LoadInterstitial();
    void ShowInterstitial();
    void CreateAndLoadRewardedAd();
    /// Shows the rewarded advert: `Success` runs once the reward is earned, `Fail` when there is none to
    /// show.
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void RemoveRewardedEvents();
    void RateUs();

private:
    struct InterstitialHandlers {
        engine::AdHandlerId loaded = 0, failedToLoad = 0, opened = 0, closed = 0, leftApplication = 0;
    };
    struct RewardedHandlers {
        engine::AdHandlerId loaded = 0, failedToLoad = 0, opening = 0, failedToShow = 0, earned = 0,
                            closed = 0;
    };
    /// A reload after a failure, planned on unscaled time so a paused game still retries.
    struct Retry {
        double wait = kFirstRetryWait;  ///< how long the next failure waits
        std::optional<double> dueAt;    ///< unscaled time of the planned reload
    };

    template <class... Args>
    engine::AdHandlerId listen(engine::AdEvent<Args...>& event,
                               void (MobAdsNetwork::*handler)(const Args&...));
    void initializationComplete();
    void unregisterInterstitialEvents();
    void planRetry(Retry& retry);
    bool retryDue(Retry& retry);

    void HandleAdLoaded();
    void HandleFailedToReceiveAd(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();

    // The desktop face of the SDK's adverts.
    void createFace();
    void syncFace();
    void closeShownAd();

    bool initialising_ = false;
    InterstitialHandlers interstitialHandlers_;
    RewardedHandlers rewardedHandlers_;
    Retry interstitialRetry_;
    Retry rewardedRetry_;
    engine::Ref<engine::Object> bannerFace_;
    engine::Ref<engine::Object> cardFace_;
};
