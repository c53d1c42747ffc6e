// PngFile: RGBA32 pictures as PNG files, written at a fast compression level and unfiltered, and
// read straight into memory the caller owns. Atlas pages and screenshots are written often and
// read at every start; a smaller file is not worth the time.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

/// Writes an RGBA32 `surface` to `file`, losslessly. False, with a one-line reason in `error`, for
/// another pixel format or when the file cannot be written.
bool writePng(const SDL_Surface& surface, const std::string& file, std::string& error);

/// Reads `file`, which must be an 8-bit RGBA picture of `width` x `height`, into `pixels` (rows
/// `pitch` bytes apart). False, with a one-line reason in `error`, when it is not such a picture or
/// does not decode (a damaged chunk fails its checksum). Safe to call from several threads at once.
bool readPng(const std::string& file, int width, int height, void* pixels, int pitch, std::string& error);

}  // namespace sdl
