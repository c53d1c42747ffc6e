#include "desktop/DesktopRuntime.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/World.h"
#include "sdl/AssetPack.h"
#include "sdl/Host.h"

namespace desktop {

using sdl::AssetPack;
using sdl::Command;

namespace {

/// Writes what the player did as a play script that replays the session frame for frame.
class Recorder {
public:
    Recorder(const std::string& file, const std::string& header,
             const std::vector<std::pair<std::string, int>>& prefs) {
        if (file.empty()) return;
        out_.open(file);
        if (!out_) return;
        out_ << "# args: " << header << "\n";
        // The keys come spelled as a script writes them.
        for (const auto& [key, value] : prefs) out_ << "pref " << key << " " << value << "\n";
    }
    void frame(const std::optional<Command>& c, engine::World& world) {
        if (!out_) return;
        if (!c) {
            ++idle_;
            return;
        }
        if (idle_ > 0) out_ << "frames " << idle_ << "\n";
        idle_ = 0;
        const engine::Vec3 w = world.screenToWorld(c->position);
        char xy[64];
        std::snprintf(xy, sizeof xy, "%.4f %.4f", w.x, w.y);
        switch (c->kind) {
            case Command::Kind::Down:
                out_ << "press " << xy << "\n";
                break;
            case Command::Kind::Move:
                out_ << "move " << xy << "\n";
                break;
            case Command::Kind::Up:
                out_ << "release\n";
                break;
            case Command::Kind::Back:
                out_ << "key back\n";
                break;
        }
        out_.flush();
    }
    /// The frames after the last input, so a replay ends where the session ended.
    void finish() {
        if (out_ && idle_ > 0) out_ << "frames " << idle_ << "\n";
        idle_ = 0;
    }

private:
    std::ofstream out_;
    long idle_ = 0;
};

struct SdlSession {
    bool ok = false;
    explicit SdlSession(Uint32 flags) { ok = SDL_Init(flags) == 0; }
    ~SdlSession() { SDL_Quit(); }
};

}  // namespace

bool displayAvailable() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    return (SDL_getenv("DISPLAY") && *SDL_getenv("DISPLAY")) ||
           (SDL_getenv("WAYLAND_DISPLAY") && *SDL_getenv("WAYLAND_DISPLAY"));
}

namespace {

/// Whether the machine has a graphics device for OpenGL. Without one, Mesa's software rasteriser
/// would stand in: it maps some 60 MB of code and draws this game no faster than SDL's own software
/// renderer, the one screenshots are drawn with.
bool graphicsDevicePresent() {
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

/// Waits out what is left of a 1/60 s frame when presenting does not wait for the display.
class FramePacer {
public:
    void wait() {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const Uint64 step = static_cast<Uint64>(sdl::Host::kStep * frequency);
        const Uint64 now = SDL_GetPerformanceCounter();
        // A frame that ran late starts the count again rather than hurrying the next ones.
        next_ = (next_ == 0 || now > next_ + step) ? now + step : next_ + step;
        if (next_ > now) SDL_Delay(static_cast<Uint32>(static_cast<double>(next_ - now) * 1000.0 / frequency));
    }

private:
    Uint64 next_ = 0;
};

/// The frame loop until the window closes, the game quits or a page does not load. Returns the
/// process exit code.
int playInWindow(engine::World& world, const WindowOptions& options, SDL_Window* window,
                 SDL_Renderer* sdlRenderer, AssetPack& assets) {
    const auto log = [&world](const std::string& line) { world.log().warn(line); };
    sdl::Host host(world, sdlRenderer, assets, sdl::Host::Sound::On, log);
    world.system().setUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });

    Recorder recorder(options.recordFile, options.recordHeader, options.recordPrefs);
    const auto record = [&](const std::optional<Command>& command) { recorder.frame(command, world); };
    FramePacer pacer;
    std::string pageFault;
    bool running = true, fullscreen = options.fullscreen;
    while (running && pageFault.empty() && !world.system().quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            host.feed().handle(e, window, host.outputSize());
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                        host.setPaused(true);
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                        e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                        host.setPaused(false);
                    break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                        fullscreen = !fullscreen;
                        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    }
                    break;
                default:
                    break;
            }
        }
        if (host.paused()) {
            SDL_Delay(50);
            continue;
        }
        SDL_ShowCursor(world.input().cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
        host.frame(record);
        pageFault = host.takePageFault();
        if (!host.presentWaits()) pacer.wait();
    }
    recorder.finish();
    if (pageFault.empty()) return 0;
    std::fprintf(stderr, "saladbar: %s\n", pageFault.c_str());
    return 1;
}

}  // namespace

int runWindow(engine::World& world, const WindowOptions& options, AssetPack& assets) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch is one press, not a touch and a click
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const auto fail = [] {
        std::fprintf(stderr, "saladbar: cannot open a window (%s); try --headless or --screenshot\n",
                     SDL_GetError());
        return 1;
    };
    SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!sdl.ok) return fail();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow("saladbar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) return fail();
    SDL_Renderer* sdlRenderer = graphicsDevicePresent()
                                    ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                    : nullptr;
    if (!sdlRenderer) {
        // Straight to the window's pixels, not through a texture of an OpenGL context.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer) {
        SDL_DestroyWindow(window);
        return fail();
    }
    const int status = playInWindow(world, options, window, sdlRenderer, assets);
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace desktop
