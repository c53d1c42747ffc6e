/*
 * Runs banner, interstitial and rewarded adverts behind one object that survives scene loads, and
 * draws them with its own sprites. InitializeAds() starts the SDK; its completion callback loads
 * the formats in use. From then on events drive the work: a closed full-screen advert loads the
 * next, a failed full-screen load plans a retry, and update() starts the retry when it is due.
 * syncFace() copies the state of the SDK and the banner view onto the drawn objects, after changes
 * and once a frame. Calls made before the SDK is ready find no advert and show nothing.
 */
#include "frontend/MobAdsNetwork.h"

#include <algorithm>

#include "platform/AdsSdk.h"
#include "platform/BannerView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/InterstitialAd.h"
#include "platform/Object.h"
#include "platform/RewardedAd.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "rules/Progress.h"

namespace {

// The view is 10 units high at 16:9.
constexpr float kViewHalfWidth = 5.0f * 16.0f / 9.0f;
constexpr float kViewHalfHeight = 5.0f;
constexpr float kBannerHeight = 0.9f;
constexpr float kFullBannerWidth = 16.0f;  // the scenes keep the top strip of this width free of buttons
constexpr float kStandardBannerWidth = 6.4f;
constexpr float kCloseSize = 1.4f;  // big enough for a child's finger

constexpr const char* kBannerArt = "Ads/Banner";
constexpr const char* kCardArt = "Ads/Card";
constexpr const char* kCloseArt = "Ads/Close";

// House cards in soft colours, plainly not part of the restaurant.
void addFaceArt(engine::Resources& resources) {
    using engine::ArtLayer;
    const auto card = [](engine::Vec2 size, engine::Color fill, float radius) {
        ArtLayer layer;
        layer.kind = ArtLayer::Kind::RoundRect;
        layer.color = fill;
        layer.size = size;
        layer.radius = radius;
        layer.outline = 0.05f;
        layer.outlineColor = {0.55f, 0.55f, 0.65f, 1};
        return engine::SpriteDef{size, {layer}};
    };
    // Registered once: a sprite already there is left alone, so a second facade can ask again.
    if (!resources.hasSprite(kBannerArt))
        resources.addSprite(kBannerArt,
                            card({kFullBannerWidth, kBannerHeight}, {0.86f, 0.93f, 0.98f, 1}, 0.2f));
    if (!resources.hasSprite(kCardArt))
        resources.addSprite(kCardArt,
                            card({2 * kViewHalfWidth, 2 * kViewHalfHeight}, {0.93f, 0.9f, 0.98f, 1}, 0.0f));
    if (!resources.hasSprite(kCloseArt)) {
        ArtLayer disc;
        disc.kind = ArtLayer::Kind::Ellipse;
        disc.color = {0.3f, 0.3f, 0.4f, 1};
        disc.size = {kCloseSize, kCloseSize};
        resources.addSprite(kCloseArt, {{kCloseSize, kCloseSize}, {disc}});
    }
}

void label(engine::World& world, engine::Object& parent, const char* name, std::string text, float size,
           engine::Vec2 box, engine::Vec3 at, engine::Color color) {
    engine::Object& o = *world.create(name, &parent);
    // A world point, not an offset from the parent: callers pass positions such as
    // banner.position().
    o.setPosition(at);
    o.addComponent<engine::Text>(std::move(text), size, box).setColor(color);
}

}  // namespace

// --- Life ---------------------------------------------------------------------------------------

void MobAdsNetwork::awake() {
    // A copy that arrives with a later scene removes itself and must return before it replaces
    // instance or builds a second face.
    if (instance) {
        world().destroyImmediate(object());
        return;
    }
    world().dontDestroyOnLoad(object());
    instance = this;
    createFace();
}

void MobAdsNetwork::start() {
    if (initialized) return;
    if (PackageName.empty())
        world().log().write("Enter a valid package name in inspector view!");
    else
        world().log().write("Package Name IS :" + PackageName);
}

void MobAdsNetwork::update() {
    // retryDue() clears the date it reports, so one plan starts one load. The face is synced last
    // to show this frame's state.
    if (retryDue(interstitialRetry_)) LoadInterstitial();
    if (retryDue(rewardedRetry_)) CreateAndLoadRewardedAd();
    syncFace();
}

void MobAdsNetwork::onDestroy() {
    // A rejected copy does not own the adverts, so it must not tear down those of the facade that
    // stayed.
    if (instance.get() != this) return;
    // The adverts belong to this run's SDK: a later world must start without them.
    if (bannerView) bannerView->destroy();
    if (interstitial) interstitial->destroy();
    bannerView.reset();
    interstitial.reset();
    rewardedAd.reset();
}

// --- Initialisation and requests ----------------------------------------------------------------

void MobAdsNetwork::InitializeAds() {
    // Once a run: a consent decided later reaches the requests, not the mediation partner.
    if (initialized || initialising_) return;
    // Set before the SDK is called: initialized turns true only in the completion callback, and a
    // second call in between must not start it again.
    initialising_ = true;
    const engine::Prefs& prefs = world().prefs();
    // Consent needs a stored 1. A missing key and a stored 0 both count as refused.
    const bool consent = prefs.hasKey(keys::consentSet) && prefs.getInt(keys::consentSet) == 1;
    engine::AdsSdk& sdk = world().ads();
    sdk.setMediationConsent(consent);
    // The callback may outlive this object, so it holds a Ref and does nothing once that is empty.
    sdk.initialize([self = engine::Ref<MobAdsNetwork>(this)] {
        if (self) self->initializationComplete();
    });
}

void MobAdsNetwork::initializationComplete() {
    initialized = true;
    if (intersitialUsed) LoadInterstitial(0);
    if (bannerUsed) loadBanner();
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    // Unit 0 counts as the one in use, so with three ids the rotation goes on with 1, then 2, then
    // 0.
    interstitialCounter = 0;
    world().ads().setPauseGameWhileAdShown(true);
}

engine::AdRequest MobAdsNetwork::CreateAdRequest() const {
    engine::AdRequest request;
    request.keywords.push_back("game");
    // npa asks for non-personalised adverts. It is added unless a 1 is stored, so a player who has
    // not decided gets them too. The preference is read per request, which lets a later decision
    // take effect from the next load.
    if (world().prefs().getInt(keys::consentSet, 0) != 1) request.extras.emplace("npa", "1");
    return request;
}

template <class... Args>
engine::AdHandlerId MobAdsNetwork::listen(engine::AdEvent<Args...>& event,
                                          void (MobAdsNetwork::*handler)(const Args&...)) {
    // The returned id is what remove() needs later. Going through the Ref keeps an event that
    // fires after the facade is gone from calling a dead object.
    return event.add([self = engine::Ref<MobAdsNetwork>(this), handler](const Args&... args) {
        if (MobAdsNetwork* facade = self.get()) (facade->*handler)(args...);
    });
}

// --- Banner -------------------------------------------------------------------------------------

void MobAdsNetwork::loadBanner() {
    if (bannerView) bannerView->destroy();
    bannerView = engine::BannerView::create(world().ads(), BannerID, engine::BannerView::Position::Top,
                                            engine::BannerView::Size::FullWidth);
    // Attached before load(), or a result that comes back at once would be missed. The ids are not
    // kept, because these handlers stay on as long as the view does.
    listen(bannerView->onLoaded, &MobAdsNetwork::HandleAdLoaded);
    listen(bannerView->onFailedToLoad, &MobAdsNetwork::HandleFailedToReceiveAd);
    listen(bannerView->onOpened, &MobAdsNetwork::HandleAdOpened);
    listen(bannerView->onClosed, &MobAdsNetwork::HandleAdClosed);
    listen(bannerView->onLeftApplication, &MobAdsNetwork::HandleAdLeftApplication);
    bannerView->load(CreateAdRequest());
    syncFace();
}

void MobAdsNetwork::showBanner() {
    if (!bannerView) return;
    bannerView->show();
    syncFace();
}

void MobAdsNetwork::HideBanner() {
    if (!bannerView) return;
    bannerView->hide();
    syncFace();
}

void MobAdsNetwork::HandleAdLoaded() {
    world().log().write("HandleAdLoaded event received");
    syncFace();
}

void MobAdsNetwork::HandleFailedToReceiveAd(const std::string& message) {
    world().log().write("HandleFailedToReceiveAd event received with message: " + message);
}

void MobAdsNetwork::HandleAdOpened() {
    world().log().write("HandleAdOpened event received");
}

void MobAdsNetwork::HandleAdClosed() {
    world().log().write("HandleAdClosed event received");
}

void MobAdsNetwork::HandleAdLeftApplication() {
    world().log().write("HandleAdLeftApplication event received");
}

// --- Interstitial -------------------------------------------------------------------------------

void MobAdsNetwork::LoadInterstitial(int id) {
    const int units = static_cast<int>(InterstitialIds.size());
    // Must come before the range check: with no units every id is out of range, and the two
    // overloads would call each other without end.
    if (units == 0) {
        world().log().write("MobAdsNetwork: no interstitial unit ids set; no interstitial loaded");
        return;
    }
    // An id outside the list does not name a unit: the rotation picks the next one instead.
    if (id < 0 || id >= units) return LoadInterstitial();
    interstitialRetry_.dueAt.reset();  // this load is the retry
    if (interstitial) interstitial->destroy();
    interstitial =
        engine::InterstitialAd::create(world().ads(), InterstitialIds[static_cast<std::size_t>(id)]);
    // Filled by position: the order here must match the fields that unregisterInterstitialEvents()
    // reads, since a swapped pair of ids would still compile.
    interstitialHandlers_ = {
        listen(interstitial->onLoaded, &MobAdsNetwork::HandleInterstitialLoaded),
        listen(interstitial->onFailedToLoad, &MobAdsNetwork::HandleInterstitialFailedToLoad),
        listen(interstitial->onOpened, &MobAdsNetwork::HandleInterstitialOpened),
        listen(interstitial->onClosed, &MobAdsNetwork::HandleInterstitialClosed),
        listen(interstitial->onLeftApplication, &MobAdsNetwork::HandleInterstitialLeftApplication),
    };
    interstitial->load(CreateAdRequest());
}

void MobAdsNetwork::LoadInterstitial() {
    ++interstitialCounter;
    // With two units the counter goes 0, 1, and the next step to 2 becomes 0.
    if (interstitialCounter >= static_cast<int>(InterstitialIds.size())) interstitialCounter = 0;
    LoadInterstitial(interstitialCounter);
}

void MobAdsNetwork::ShowInterstitial() {
    // An advert that is not ready is skipped, not queued: the caller gets no sign and the game
    // goes on.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
    syncFace();
}

void MobAdsNetwork::unregisterInterstitialEvents() {
    if (!interstitial) return;
    interstitial->onLoaded.remove(interstitialHandlers_.loaded);
    interstitial->onFailedToLoad.remove(interstitialHandlers_.failedToLoad);
    interstitial->onOpened.remove(interstitialHandlers_.opened);
    interstitial->onClosed.remove(interstitialHandlers_.closed);
    interstitial->onLeftApplication.remove(interstitialHandlers_.leftApplication);
}

void MobAdsNetwork::HandleInterstitialLoaded() {
    world().log().write("HandleInterstitialLoaded event received");
    // A success ends the run of growing waits, so the next failure starts again from the first
    // wait.
    interstitialRetry_.wait = kFirstRetryWait;
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(const std::string& message) {
    world().log().write("HandleInterstitialFailedToLoad event received with message: " + message);
    unregisterInterstitialEvents();
    // Without a network every load fails at once: retrying at once would spin for good.
    planRetry(interstitialRetry_);
}

void MobAdsNetwork::HandleInterstitialOpened() {
    world().log().write("HandleInterstitialOpened event received");
}

void MobAdsNetwork::HandleInterstitialClosed() {
    world().log().write("HandleInterstitialClosed event received");
    // A shown interstitial cannot be shown again, so the next unit is loaded right away to be
    // ready for the next break.
    unregisterInterstitialEvents();
    LoadInterstitial();
    syncFace();
}

void MobAdsNetwork::HandleInterstitialLeftApplication() {
    world().log().write("HandleInterstitialLeftApplication event received");
}

// --- Rewarded -----------------------------------------------------------------------------------

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    rewardedRetry_.dueAt.reset();  // this load is the retry
    rewardedAd = engine::RewardedAd::create(world().ads(), RewardedVideoId);
    rewardedHandlers_ = {
        listen(rewardedAd->onLoaded, &MobAdsNetwork::HandleRewardedAdLoaded),
        listen(rewardedAd->onFailedToLoad, &MobAdsNetwork::HandleRewardedAdFailedToLoad),
        listen(rewardedAd->onOpening, &MobAdsNetwork::HandleRewardedAdOpening),
        listen(rewardedAd->onFailedToShow, &MobAdsNetwork::HandleRewardedAdFailedToShow),
        listen(rewardedAd->onUserEarnedReward, &MobAdsNetwork::HandleUserEarnedReward),
        listen(rewardedAd->onClosed, &MobAdsNetwork::HandleRewardedAdClosed),
    };
    rewardedAd->load(CreateAdRequest());
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    // No advert has been made yet: Fail runs directly, and the actions stored by an earlier call
    // stay untouched.
    if (!rewardedAd) {
        if (Fail) Fail();
        return;
    }
    // Stored before show(), because the advert's handlers call them from the members, possibly
    // before show() returns. They stay until the next call replaces them.
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (rewardedAd->isLoaded()) {
        rewardedAd->show();
        syncFace();
        return;
    }
    if (failAction) failAction();
    world().log().write("Rewarded ad is not ready yet");
}

void MobAdsNetwork::RemoveRewardedEvents() {
    if (!rewardedAd) return;
    rewardedAd->onLoaded.remove(rewardedHandlers_.loaded);
    rewardedAd->onFailedToLoad.remove(rewardedHandlers_.failedToLoad);
    rewardedAd->onOpening.remove(rewardedHandlers_.opening);
    rewardedAd->onFailedToShow.remove(rewardedHandlers_.failedToShow);
    rewardedAd->onUserEarnedReward.remove(rewardedHandlers_.earned);
    rewardedAd->onClosed.remove(rewardedHandlers_.closed);
}

void MobAdsNetwork::HandleRewardedAdLoaded() {
    world().log().write("RewardedAdLoaded event received");
    rewardedRetry_.wait = kFirstRetryWait;
}

void MobAdsNetwork::HandleRewardedAdFailedToLoad(const std::string& message) {
    world().log().write("RewardedAdFailedToLoad event received with message: " + message);
    RemoveRewardedEvents();
    planRetry(rewardedRetry_);
}

void MobAdsNetwork::HandleRewardedAdOpening() {
    world().log().write("RewardedAdOpening event received");
}

void MobAdsNetwork::HandleRewardedAdFailedToShow(const std::string& message) {
    world().log().write("RewardedAdFailedToShow event received with message: " + message);
    RemoveRewardedEvents();
    if (failAction) failAction();
    // Loads at once, without a wait: the failure was in showing. Should this load fail as well,
    // its handler plans the retry.
    CreateAndLoadRewardedAd();
}

void MobAdsNetwork::HandleUserEarnedReward() {
    if (successAction) successAction();
}

// Runs neither stored action: success belongs to the earned event, failure to an advert that could
// not be shown. What is left is to have the next advert ready.
void MobAdsNetwork::HandleRewardedAdClosed() {
    world().log().write("RewardedAdClosed event received");
    RemoveRewardedEvents();
    CreateAndLoadRewardedAd();
    syncFace();
}

// --- Rating -------------------------------------------------------------------------------------

void MobAdsNetwork::RateUs() {
    // The market scheme opens the store page of the app with this package name.
    world().system().openUrl("market://details?id=" + PackageName);
}

// --- Retries ------------------------------------------------------------------------------------

void MobAdsNetwork::planRetry(Retry& retry) {
    retry.dueAt = world().time().unscaledTime + retry.wait;
    // Doubles after use: a first wait w is followed by 2w, then 4w, until kLongestRetryWait caps
    // it. A successful load sets it back.
    retry.wait = std::min(retry.wait * 2, kLongestRetryWait);
}

bool MobAdsNetwork::retryDue(Retry& retry) {
    // The empty check comes first because dueAt is read right after it. A time equal to dueAt
    // counts as due.
    if (!retry.dueAt || world().time().unscaledTime < *retry.dueAt) return false;
    retry.dueAt.reset();
    return true;
}

// --- The desktop face ---------------------------------------------------------------------------

void MobAdsNetwork::createFace() {
    engine::World& w = world();
    addFaceArt(w.resources());
    const engine::Color ink{0.25f, 0.25f, 0.35f, 1};

    engine::Object& banner = *w.create("AdBanner", &object());
    banner.setPosition({0, kViewHalfHeight - kBannerHeight / 2, 0});
    banner.addComponent<engine::Image>(kBannerArt, engine::Vec2{kFullBannerWidth, kBannerHeight});
    label(w, banner, "AdBannerText", "Ad  |  Your ad here", 0.45f, {kStandardBannerWidth, 0.7f},
          banner.position(), ink);
    banner.setActive(false);
    bannerFace_ = &banner;

    // Created after the banner, so it draws over it and is hit first.
    engine::Object& card = *w.create("AdInterstitial", &object());
    card.setPosition({0, 0, 0});
    card.addComponent<engine::Image>(kCardArt, engine::Vec2{2 * kViewHalfWidth, 2 * kViewHalfHeight});
    label(w, card, "AdInterstitialTitle", "Your ad here", 1.1f, {12.0f, 1.6f}, {0, 0.9f, 0}, ink);
    label(w, card, "AdInterstitialNote", "A short break from the kitchen. Press X to go back.", 0.45f,
          {14.0f, 0.8f}, {0, -0.6f, 0}, ink);
    engine::Object& close = *w.create("AdClose", &card);
    // The view is about 8.89 wide to each side, so the centre lands at x = 8.89 - 0.7 - 0.2 = 7.99
    // and y = 5 - 0.7 - 0.2 = 4.1, leaving a margin of 0.2.
    close.setPosition({kViewHalfWidth - kCloseSize / 2 - 0.2f, kViewHalfHeight - kCloseSize / 2 - 0.2f, 0});
    close.addComponent<engine::Image>(kCloseArt, engine::Vec2{kCloseSize, kCloseSize});
    close.addComponent<engine::Button>().bind(*this, [this] { closeShownAd(); });
    label(w, close, "AdCloseText", "X", 0.8f, {1.2f, 1.2f}, close.position(), engine::colors::white);
    card.setActive(false);
    cardFace_ = &card;
}

// Holds no state of its own: it reads what the view and the SDK report and makes the drawn objects
// match, so calling it once too often changes nothing. Either face may be gone, and is then
// skipped.
void MobAdsNetwork::syncFace() {
    if (engine::Object* banner = bannerFace_.get()) {
        const bool shown = bannerView && bannerView->visible();
        if (shown) {
            const bool top = bannerView->position() == engine::BannerView::Position::Top;
            const float width = bannerView->size() == engine::BannerView::Size::FullWidth
                                    ? kFullBannerWidth
                                    : kStandardBannerWidth;
            // A banner at the top sits at y = 5 - 0.45 = 4.55, any other at -4.55, with a width of
            // 16 or 6.4.
            banner->setPosition({0, (top ? 1 : -1) * (kViewHalfHeight - kBannerHeight / 2), 0});
            banner->getComponent<engine::Image>()->setSize({width, kBannerHeight});
        }
        banner->setActive(shown);
    }
    if (engine::Object* card = cardFace_.get()) {
        const engine::AdsSdk& sdk = world().ads();
        card->setActive(sdk.interstitialShowing() || sdk.rewardedShowing());
    }
}

// Runs from the card's X, and the card is up only for one of the two full-screen formats, so if no
// interstitial is showing it must be a rewarded advert.
void MobAdsNetwork::closeShownAd() {
    engine::AdsSdk& sdk = world().ads();
    // The card also stands in for a rewarded advert; staying to the close button earns its reward.
    if (sdk.interstitialShowing())
        sdk.closeShownInterstitial();
    else
        sdk.closeShownRewarded(true);
    syncFace();
}
