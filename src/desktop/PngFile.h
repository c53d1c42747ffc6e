// PngFile: writes RGBA32 surfaces as PNG at a fast compression level. Pages of the atlas and
// screenshots are written often and read back by SDL_image; a smaller file is not worth the time.
#pragma once

#include <SDL.h>

#include <string>

namespace desktop {

/// Writes an RGBA32 `surface` to `file`, losslessly. False, with a one-line reason in `error`, for
/// another pixel format or when the file cannot be written.
bool writePng(const SDL_Surface& surface, const std::string& file, std::string& error);

}  // namespace desktop
