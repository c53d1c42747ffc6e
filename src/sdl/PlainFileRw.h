// PlainFileRw: a file of the asset folder as SDL's reading stream, opened as the folder's reader
// opens it (engine::openPlainFile): what is not a plain file there is refused, never waited on.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

/// The plain file at `file` to read from, closed with the stream; nullptr with why in `problem`.
SDL_RWops* openPlainFileRw(const std::string& file, std::string& problem);

}  // namespace sdl
