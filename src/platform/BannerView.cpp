/*
 * Carries a banner from its load request to the screen and raises its events. Each load() sends
 * the SDK a callback stamped with a new generation number, and answer() acts on it only if no
 * later load() or destroy() has come in between.
 */
#include "platform/BannerView.h"

#include "platform/AdsSdk.h"

namespace engine {

std::shared_ptr<BannerView> BannerView::create(AdsSdk& sdk, std::string unitId, Position position,
                                               Size size) {
    // The constructor is private so that every banner has a shared owner, which weak_from_this()
    // and shared_from_this() rely on.
    return std::shared_ptr<BannerView>(new BannerView(sdk, std::move(unitId), position, size));
}

BannerView::BannerView(AdsSdk& sdk, std::string unitId, Position position, Size size)
    : sdk_(sdk), unitId_(std::move(unitId)), position_(position), size_(size) {}

void BannerView::load(const AdRequest& request) {
    AdsSdk* sdk = sdk_.get();
    if (!sdk || destroyed_) return;
    // The callback holds a weak pointer, so a pending request does not keep a released banner
    // alive.
    sdk->requestLoad(AdsSdk::Kind::Banner, unitId_, request,
                     [self = weak_from_this(), generation = ++generation_](const std::string* error) {
                         if (auto banner = self.lock()) banner->answer(generation, error);
                     });
}

void BannerView::answer(std::uint64_t generation, const std::string* error) {
    // After two loads in a row, generations 1 and 2, the reply stamped 1 is dropped whichever
    // arrives first.
    if (destroyed_ || generation != generation_) return;
    // A failed reload keeps the advert already on screen.
    if (error) {
        onFailedToLoad.raise(*error);
        return;
    }
    loaded_ = true;
    onLoaded.raise();
}

void BannerView::destroy() {
    destroyed_ = true;
    loaded_ = false;
    clearHandlers();
}

void BannerView::click() {
    if (!visible()) return;
    const auto keep = shared_from_this();  // a handler may drop the game's last hold on us
    onOpened.raise();
    onLeftApplication.raise();
    onClosed.raise();
}

}  // namespace engine
