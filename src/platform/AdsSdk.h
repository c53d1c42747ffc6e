// AdsSdk: the advertising SDK stand-in. (Filled in with the advert facade.)
#pragma once

namespace engine {

class Log;

class AdsSdk {
public:
    explicit AdsSdk(Log& log) : log_(log) {}
    /// Engine: answers the loads and shows asked for in earlier frames, on the main thread.
    void deliverPending() {}
    /// True while a shown advert covers the app and the SDK was asked to pause the game then.
    bool pausesGame() const { return false; }

private:
    Log& log_;
};

}  // namespace engine
