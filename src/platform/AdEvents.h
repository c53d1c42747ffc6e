// AdEvents: the events every advert raises, from loading to the player leaving for its page.
#pragma once

#include <string>

#include "platform/AdEvent.h"

namespace engine {

struct AdEvents {
    AdEvent<> onLoaded;
    AdEvent<std::string> onFailedToLoad;
    AdEvent<> onOpened;
    AdEvent<> onClosed;
    AdEvent<> onLeftApplication;

    /// Drops every handler: a destroyed advert raises nothing.
    void clearHandlers() {
        onLoaded.clear();
        onFailedToLoad.clear();
        onOpened.clear();
        onClosed.clear();
        onLeftApplication.clear();
    }
};

}  // namespace engine
