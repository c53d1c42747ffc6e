#include "desktop/DesktopRuntime.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "desktop/AssetPack.h"
#include "desktop/FontSet.h"
#include "desktop/PngFile.h"
#include "desktop/PointerFeed.h"
#include "desktop/Renderer.h"
#include "desktop/SdlAudio.h"
#include "platform/World.h"

namespace desktop {

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kMaxStepsPerFrame = 6;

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

/// Unloads the pages of `assets` before the renderer that holds their textures goes.
class PagesOfRenderer {
public:
    explicit PagesOfRenderer(AssetPack& assets) : assets_(assets) {}
    ~PagesOfRenderer() { assets_.unloadPages(); }
    PagesOfRenderer(const PagesOfRenderer&) = delete;
    PagesOfRenderer& operator=(const PagesOfRenderer&) = delete;

private:
    AssetPack& assets_;
};

/// Keeps the first page that did not load: the asset folder is damaged, and the host stops on it.
struct PageFault {
    std::string line;
    Renderer::LogFn sink() {
        return [this](const std::string& fault) {
            if (line.empty()) line = fault;
        };
    }
};

/// The frame loop until the window closes, the game quits or a page does not load. Everything that
/// holds textures or the audio device lives here, so it is released before the renderer that owns
/// the textures. Returns the process exit code.
int playInWindow(engine::World& world, const WindowOptions& options, SDL_Window* window,
                 SDL_Renderer* sdlRenderer, AssetPack& assets) {
    const auto log = [&world](const std::string& line) { world.log().warn(line); };
    const PagesOfRenderer pages(assets);
    const auto fonts = FontSet::fromFiles(assets.fonts(), log);
    PageFault pageFault;
    Renderer renderer(sdlRenderer, assets, *fonts, pageFault.sink());
    SdlAudio audio(assets, log);
    world.audio().setBackend(&audio);
    world.system().setUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer, &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    PointerFeed feed;
    Recorder recorder(options.recordFile, options.recordHeader, options.recordPrefs);
    bool running = true, paused = false, fullscreen = options.fullscreen;
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0.0;
    const auto outputSize = [&] {
        int pw = 1, ph = 1;
        SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
        return engine::Vec2{static_cast<float>(pw), static_cast<float>(ph)};
    };

    while (running && !world.system().quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            feed.handle(e, window, outputSize());
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT: {
                    const bool wasPaused = paused;
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                        e.window.event == SDL_WINDOWEVENT_HIDDEN)
                        paused = true;
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                        e.window.event == SDL_WINDOWEVENT_SHOWN ||
                        e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                        paused = false;
                    if (paused != wasPaused) audio.setPaused(paused);
                    break;
                }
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
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed =
            static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        if (paused) {
            owed = 0.0;  // a phone app in the background stands still and does not catch up
            SDL_Delay(50);
            continue;
        }
        owed = std::min(owed + elapsed, kStep * kMaxStepsPerFrame);
        const engine::Vec2 screen = outputSize();
        world.system().setScreenSize(screen);
        while (owed >= kStep && !world.system().quitRequested()) {
            owed -= kStep;
            recorder.frame(feed.take(world), world);
            world.step(static_cast<float>(kStep));
        }
        SDL_ShowCursor(world.input().cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
        renderer.draw(world, screen);
        if (!pageFault.line.empty()) break;
        SDL_RenderPresent(sdlRenderer);
        if (!vsync) {
            // Without vertical sync nothing paces the loop: wait out the rest of a step.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            if (spent < kStep) SDL_Delay(static_cast<Uint32>((kStep - spent) * 1000.0));
        }
    }
    recorder.finish();
    world.audio().setBackend(nullptr);
    if (pageFault.line.empty()) return 0;
    std::fprintf(stderr, "saladbar: %s\n", pageFault.line.c_str());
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

bool saveScreenshot(engine::World& world, const std::string& file, engine::Vec2 size, AssetPack& assets,
                    std::string& error) {
    const int w = std::max(16, static_cast<int>(size.x));
    const int h = std::max(16, static_cast<int>(size.y));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    if (!sdlRenderer) {
        error = std::string("cannot make a picture: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    const auto log = [&world](const std::string& line) { world.log().warn(line); };
    bool ok = false;
    {
        // Released before the renderer that owns their textures.
        const PagesOfRenderer pages(assets);
        const auto fonts = FontSet::fromFiles(assets.fonts(), log);
        PageFault pageFault;
        Renderer renderer(sdlRenderer, assets, *fonts, pageFault.sink());
        const engine::Vec2 before = world.system().screenSize();
        world.system().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        renderer.draw(world, {static_cast<float>(w), static_cast<float>(h)});
        SDL_RenderPresent(sdlRenderer);
        world.system().setScreenSize(before);
        if (!pageFault.line.empty()) error = pageFault.line;
        // Blending leaves the alpha a hair under full: what a player sees is opaque, and so is the file.
        auto* pixels = static_cast<unsigned char*>(surface->pixels);
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) pixels[y * surface->pitch + x * 4 + 3] = 255;  // RGBA32: alpha last
        ok = pageFault.line.empty() && writePng(*surface, file, error);
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace desktop
