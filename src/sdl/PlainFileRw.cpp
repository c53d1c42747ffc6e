/*
 * Wraps the C stream that the platform layer opens in an SDL_RWops, which then closes it.
 */
#include "sdl/PlainFileRw.h"

#include "platform/PlainFile.h"

namespace sdl {

SDL_RWops* openPlainFileRw(const std::string& file, std::string& problem) {
    std::FILE* in = engine::openPlainStream(file, problem);
    if (!in) return nullptr;
    SDL_RWops* rw = SDL_RWFromFP(in, SDL_TRUE);
    if (!rw) {
        problem = SDL_GetError();
        // No SDL stream took ownership, so it is closed here.
        std::fclose(in);
    }
    return rw;
}

}  // namespace sdl
