/*
 * Encodes an RGBA32 surface as an 8-bit RGBA PNG through libpng. writePng checks the pixel format
 * before it touches the disk, then owns the file and the libpng structs and releases them on
 * success and failure alike. writeRows makes the encoding calls and turns a libpng jump into a
 * plain false.
 */
#include "desktop/PngFile.h"

#include <png.h>

#include <cstdio>

namespace desktop {

namespace {

/// Writes the rows of `surface` through `png`. libpng reports a failure by jumping back to the
/// setjmp below, so this frame holds nothing that needs destroying.
bool writeRows(png_structp png, png_infop info, std::FILE* out, const SDL_Surface& surface) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.w), static_cast<png_uint_32>(surface.h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    const auto* pixels = static_cast<png_const_bytep>(surface.pixels);
    // Rows lie pitch bytes apart, which can be more than w * 4 when the surface pads them.
    for (int y = 0; y < surface.h; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * surface.pitch);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool writePng(const SDL_Surface& surface, const std::string& file, std::string& error) {
    if (surface.format->format != SDL_PIXELFORMAT_RGBA32) {
        error = "cannot write " + file + ": the picture is not RGBA32";
        return false;
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info && writeRows(png, info, out, surface);
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that it runs even after a failed encode; its result counts because
    // buffered bytes may reach the disk only here.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) error = "cannot write " + file;
    return ok;
}

}  // namespace desktop
