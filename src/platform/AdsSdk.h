// AdsSdk: the advertising SDK stand-in. It never touches the network: loads are answered by the
// outcome setting, on the frame after they were asked for, and a shown advert stays on screen
// until the player closes it. Everything happens on the main thread.
//
// The game creates its adverts with BannerView::create, InterstitialAd::create and
// RewardedAd::create; tests, the driver and the desktop face read and drive it through the
// second half of this class.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AdRequest.h"
#include "platform/Ref.h"

namespace engine {

class InterstitialAd;
class Log;
class RewardedAd;

class AdsSdk {
public:
    /// How every load is answered from now on.
    enum class Outcome { Succeed, Fail, Never };
    enum class Kind { Banner, Interstitial, Rewarded };

    /// One load asked for, as the SDK received it.
    struct LoadRequest {
        Kind kind = Kind::Banner;
        std::string unitId;
        AdRequest request;
    };
    struct Counters {
        int initialisations = 0;
        int interstitialShows = 0;
    };

    /// The message of a load that finds no advert.
    static constexpr const char* kNoFill = "No fill";

    explicit AdsSdk(Log& log);
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    /// Adverts hold a Ref to their SDK, so one that outlives it does nothing instead of dangling.
    const LifeToken& lifeToken() const { return life_; }

    // --- What the game calls -------------------------------------------------------------------
    /// Whether the mediation partner may show personalised adverts.
    void setMediationConsent(bool consent) { mediationConsent_ = consent; }
    bool mediationConsent() const { return mediationConsent_; }
    /// Starts the SDK; `onComplete` runs on the next frame.
    void initialize(std::function<void()> onComplete);
    /// While on, a shown full-screen advert stands the game's scaled time still.
    void setPauseGameWhileAdShown(bool on) { pauseGameWhileAdShown_ = on; }

    // --- Engine --------------------------------------------------------------------------------
    /// Answers the initialisation and the loads asked for in earlier frames.
    void deliverPending();
    /// True while a shown advert covers the app and the SDK was asked to pause the game then.
    bool pausesGame() const;

    // --- Tests, the driver and the desktop face -------------------------------------------------
    void setOutcome(Outcome outcome) { outcome_ = outcome; }
    Outcome outcome() const { return outcome_; }
    /// Every load asked for, oldest first.
    const std::vector<LoadRequest>& requests() const { return requests_; }
    const Counters& counters() const { return counters_; }
    bool interstitialShowing() const { return shownInterstitial_ != nullptr; }
    bool rewardedShowing() const { return shownRewarded_ != nullptr; }
    /// The player closes the shown interstitial: it raises its closed event.
    void closeShownInterstitial();
    /// The player closes the shown rewarded advert, after watching it to the end or not.
    void closeShownRewarded(bool earned);

private:
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardedAd;

    /// Gets the load's error message, or nullptr when an advert was found.
    using LoadAnswer = std::function<void(const std::string* error)>;
    /// Records the load and queues its answer for the next frame, as the outcome says.
    void requestLoad(Kind kind, const std::string& unitId, const AdRequest& request, LoadAnswer answer);
    bool covered() const { return shownInterstitial_ || shownRewarded_; }
    /// Puts a full-screen advert on screen; false when another one covers it already.
    bool cover(std::shared_ptr<InterstitialAd> ad);
    bool cover(std::shared_ptr<RewardedAd> ad);

    Log& log_;
    LifeToken life_ = std::make_shared<bool>(true);
    bool mediationConsent_ = false;
    bool pauseGameWhileAdShown_ = false;
    Outcome outcome_ = Outcome::Succeed;
    std::vector<std::function<void()>> pending_;
    std::vector<LoadRequest> requests_;
    Counters counters_;
    // The SDK owns what is on screen: an advert the game replaces meanwhile stays until closed.
    std::shared_ptr<InterstitialAd> shownInterstitial_;
    std::shared_ptr<RewardedAd> shownRewarded_;
};

}  // namespace engine
