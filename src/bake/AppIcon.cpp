/*
 * Renders the salad bowl emoji once, then scales it for each icon, centres it on an opaque brown
 * square and writes a PNG. The first failure ends the work with its reason in `error`; icons
 * written before it stay in the folder.
 */
#include "bake/AppIcon.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "sdl/FontSet.h"
#include "sdl/PngFile.h"

namespace bake {

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// The bowl on the game's brown, `size` pixels square, the bowl `share` of the side wide.
Surface drawIcon(SDL_Surface& bowl, int size, float share, std::string& error) {
    Surface icon(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(static_cast<float>(size) * share),
                                                  static_cast<int>(static_cast<float>(size) * share), 32,
                                                  SDL_PIXELFORMAT_RGBA32),
                   SDL_FreeSurface);
    // SDL's linear stretch needs both surfaces in the same 32-bit format, so the emoji is
    // converted first.
    Surface source(SDL_ConvertSurfaceFormat(&bowl, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!icon || !scaled || !source || SDL_SoftStretchLinear(source.get(), nullptr, scaled.get(), nullptr) != 0) {
        error = std::string("cannot draw the icon: ") + SDL_GetError();
        return {nullptr, SDL_FreeSurface};
    }
    SDL_FillRect(icon.get(), nullptr, SDL_MapRGBA(icon->format, 0x2b, 0x1d, 0x12, 0xff));
    // Blending lets the brown show through the clear parts of the bowl; a plain copy would
    // overwrite it with their transparent pixels.
    SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_BLEND);
    // Sizes are cut to whole pixels: 180 at 0.72 gives 129, placed at (180 - 129) / 2 = 25, with
    // 26 pixels left on the far side.
    SDL_Rect at{(size - scaled->w) / 2, (size - scaled->h) / 2, scaled->w, scaled->h};
    SDL_BlitSurface(scaled.get(), nullptr, icon.get(), &at);
    return icon;
}

}  // namespace

bool bakeAppIcons(const sdl::FontSet& fonts, const std::filesystem::path& folder, std::string& error) {
    Surface bowl(fonts.renderEmoji("🥗"), SDL_FreeSurface);
    if (!bowl) {
        error = "cannot draw the icon: no salad bowl in the emoji font";
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    struct Size {
        const char* name;
        int px;
        float share;
    };
    // The maskable icon has a smaller share because a square 0.56 of the side wide has a diagonal
    // of about 0.79, so even its corners stay inside a circle 80 % wide.
    for (const Size& size : {Size{"icon-180.png", 180, 0.72f}, Size{"icon-192.png", 192, 0.72f},
                             Size{"icon-512.png", 512, 0.72f}, Size{"icon-maskable-512.png", 512, 0.56f}}) {
        const Surface icon = drawIcon(*bowl, size.px, size.share, error);
        if (!icon || !sdl::writePng(*icon, (folder / size.name).string(), error)) return false;
    }
    return true;
}

}  // namespace bake
