// BannerView: a banner advert kept at one edge of the screen. It appears once loaded, unless
// hidden, and stays until hidden or destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/AdEvents.h"
#include "platform/AdRequest.h"
#include "platform/Ref.h"

namespace engine {

class AdsSdk;

class BannerView : public AdEvents, public std::enable_shared_from_this<BannerView> {
public:
    enum class Position { Top, Bottom };
    enum class Size { Standard, FullWidth };

    static std::shared_ptr<BannerView> create(AdsSdk& sdk, std::string unitId, Position position, Size size);

    const std::string& unitId() const { return unitId_; }
    Position position() const { return position_; }
    Size size() const { return size_; }

    void load(const AdRequest& request);
    void show() { hidden_ = false; }
    void hide() { hidden_ = true; }
    /// Takes the banner off the screen for good: it loads nothing and raises nothing afterwards.
    void destroy();
    /// On screen: loaded, not hidden, not destroyed.
    bool visible() const { return loaded_ && !hidden_ && !destroyed_; }

    /// The player taps the shown banner: its page opens outside the game, and the player comes back.
    void click();

private:
    BannerView(AdsSdk& sdk, std::string unitId, Position position, Size size);
    void answer(std::uint64_t generation, const std::string* error);

    Ref<AdsSdk> sdk_;
    std::string unitId_;
    Position position_;
    Size size_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    std::uint64_t generation_ = 0;  ///< only the answer to the latest load counts
};

}  // namespace engine
