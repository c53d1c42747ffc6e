// Host: what every drawn runtime shares around one world: the fonts, the renderer and (when asked)
// the sound on one SDL_Renderer, the pointer feed, and the fixed-step clock. The window and the web
// page call frame() once per drawn frame; the screenshot draws once. The clock owes the world the
// time that passed in steps of 1/60 s, at most six a frame, so a slow frame slows the game rather
// than jumping it; paused, it owes nothing and resumes without catching up.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Math.h"
#include "sdl/PointerFeed.h"

namespace engine {
class World;
}

namespace sdl {

class AssetPack;
class FontSet;
class Renderer;
class SdlAudio;

class Host {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 6;

    enum class Sound { On, Off };
    using LogFn = std::function<void(const std::string&)>;
    /// Hears the pointer command each step was fed (nothing when none waited), before the step.
    using StepFn = std::function<void(const std::optional<Command>&)>;
    /// Seconds from any fixed start.
    using Clock = std::function<double()>;

    /// `world`, `assets` and `renderer` must outlive the host; `log` hears of fonts and sounds that
    /// do not load (a page that does not load is the folder's fault: see takePageFault()). The clock
    /// is SDL's performance counter unless one is given.
    Host(engine::World& world, SDL_Renderer* renderer, AssetPack& assets, Sound sound, LogFn log,
         Clock clock = {});
    /// Lets the world's sound go and unloads the pages before the renderer that holds them goes.
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    PointerFeed& feed() { return feed_; }
    /// One drawn frame: the steps the clock owes (none while paused, and then no picture either),
    /// each fed one pointer command; then the picture, presented. Returns the steps taken.
    int frame(const StepFn& onStep = {});
    /// The world as it stands, drawn at the renderer's output size and presented.
    void draw();

    /// Paused: no steps and no picture, the sound held; resuming owes nothing for the time away.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    /// Whether presenting waits for the display, so a loop needs no pacing of its own. SDL's
    /// software renderer reports vertical sync but never waits.
    bool presentWaits() const { return presentWaits_; }
    /// The renderer's output in pixels.
    engine::Vec2 outputSize() const;
    /// The first page that did not load since the last call, as one line naming its file, or "".
    /// Its size and checksum matched, yet it does not decode: the window and the screenshot stop.
    std::string takePageFault() { return std::exchange(pageFault_, {}); }

private:
    void drawAt(engine::Vec2 screen);

    engine::World& world_;
    SDL_Renderer* sdlRenderer_;
    AssetPack& assets_;
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    PointerFeed feed_;
    bool presentWaits_ = false;
    bool paused_ = false;
    Clock clock_;
    bool clockStarted_ = false;
    double last_ = 0.0;
    double owed_ = 0.0;
    std::string pageFault_;
};

}  // namespace sdl
