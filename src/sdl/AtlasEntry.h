// AtlasEntry: where a baked picture sits in the atlas pages, as the bake writes it and the asset
// folder's reader gives it to the renderer.
#pragma once

#include <SDL.h>

namespace sdl {

/// `page` indexes the pages, `rect` is in its pixels.
struct AtlasEntry {
    int page = 0;
    SDL_Rect rect{};
};

}  // namespace sdl
