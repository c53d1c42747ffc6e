/*
 * Plays a script without a window, then draws the world once into a memory surface and saves it as
 * a PNG. run() loads the assets and the script, advances the session's world to the wanted moment
 * and calls saveScreenshot. saveScreenshot only draws, so it works on a world in whatever state it
 * is given. Both report trouble through an error string, which run() prints before it returns 1.
 */
#include "desktop/ScreenshotRuntime.h"

#include <SDL.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/Session.h"
#include "platform/World.h"
#include "sdl/AssetPack.h"
#include "sdl/Host.h"
#include "sdl/PngFile.h"

namespace desktop {

bool saveScreenshot(engine::World& world, const std::string& file, engine::Vec2 size, sdl::AssetPack& assets,
                    std::string& error) {
    // Fractions are cut off and small sizes raised, so 640.9 gives 640 and 0 gives 16.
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
        // Gone before the renderer that owns its textures.
        sdl::Host host(world, sdlRenderer, assets, sdl::Host::Sound::Off, log);
        // The world takes the picture's size just for this draw; the caller's screen size is put
        // back straight after.
        const engine::Vec2 before = world.system().screenSize();
        world.system().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        host.draw();
        world.system().setScreenSize(before);
        error = host.takePageFault();
        // Blending leaves the alpha a hair under full: what a player sees is opaque, and so is the file.
        auto* pixels = static_cast<unsigned char*>(surface->pixels);
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) pixels[y * surface->pitch + x * 4 + 3] = 255;  // RGBA32: alpha last
        ok = error.empty() && sdl::writePng(*surface, file, error);
    }
    // The software renderer draws into the surface, so it has to go before the surface does.
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
    return ok;
}

int ScreenshotRuntime::run(const app::Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto assets = sdl::AssetPack::openBesideProgram(error);
    if (!assets) {
        err << "saladbar: " << error << '\n';
        return 1;
    }
    auto script = app::Session::readScript(options, err);
    if (const int* exitCode = std::get_if<int>(&script)) return *exitCode;
    app::Session session(options, std::get<driver::Script>(std::move(script)), out);
    engine::World& world = session.world();
    world.system().setScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    driver::ScriptRunner& runner = session.script();
    if (options.at) {
        const double until = world.time().unscaledTime + *options.at;
        // Time summed from steps can land just under the target (in doubles, ten times 0.1 gives
        // 0.9999999999999999); the slack keeps that from costing an extra frame.
        while (world.time().unscaledTime + 1e-9 < until && !world.system().quitRequested()) {
            // A script that ends early does not end the wait: the world goes on in steps of dt
            // until the time is reached.
            if (!runner.finished())
                runner.stepFrame();
            else
                world.step(options.dt);
        }
    } else {
        runner.run();
    }
    if (!saveScreenshot(world, options.screenshot->string(),
                        {static_cast<float>(options.width), static_cast<float>(options.height)}, *assets, error)) {
        err << "saladbar: " << error << '\n';
        return 1;
    }
    // The picture is written even when the script had failures; they show only in the exit code.
    return runner.failed() == 0 ? 0 : 1;
}

}  // namespace desktop
