// System: device and operating-system services: reachability, the app identifier, URLs, quitting,
// vibration and the screen.
#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"

namespace engine {

class Log;

enum class Orientation { LandscapeLeft, LandscapeRight, Portrait };

class System {
public:
    explicit System(Log& log) : log_(log) {}

    bool internetReachable() const { return online_; }
    void setInternetReachable(bool on) { online_ = on; }
    const std::string& appIdentifier() const { return appId_; }
    void setAppIdentifier(std::string id) { appId_ = std::move(id); }

    /// Logs the address and hands it to the runtime's opener (never a shell).
    void openUrl(const std::string& url);
    void setUrlOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

    void quit();
    bool quitRequested() const { return quit_; }
    /// The runtime found nowhere to go: the quit is forgotten and the game plays on.
    void cancelQuit() { quit_ = false; }

    void vibrate();

    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation o) { orientation_ = o; }

    /// Screen size in pixels (the window, or the headless runtime's virtual screen).
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 size) { screen_ = size; }

private:
    Log& log_;
    bool online_ = true;
    std::string appId_ = "com.saladbar.game";
    std::function<void(const std::string&)> opener_;
    bool quit_ = false;
    Orientation orientation_ = Orientation::LandscapeLeft;
    Vec2 screen_{1280, 720};
};

}  // namespace engine
