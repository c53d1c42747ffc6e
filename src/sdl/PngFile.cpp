#include "sdl/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>

#include "platform/PlainFile.h"

namespace sdl {

namespace {

/// libpng's complaint, kept for the caller instead of printed.
struct Failure {
    char message[200] = "";
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

/// Writes the rows of `surface` through `png`. libpng reports a failure by jumping back to the
/// setjmp below, so this frame holds nothing that needs destroying.
bool writeRows(png_structp png, png_infop info, std::FILE* out, const SDL_Surface& surface) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.w), static_cast<png_uint_32>(surface.h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Unfiltered rows at level 1 decode about twice as fast as filtered ones, and are smaller here:
    // the pages are mostly flat colour and clear space.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    const auto* pixels = static_cast<png_const_bytep>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * surface.pitch);
    png_write_end(png, nullptr);
    return true;
}

/// Reads the rows of `in` through `png` into `pixels`, after checking the header; as writeRows,
/// this frame holds nothing that needs destroying.
bool readRows(png_structp png, png_infop info, std::FILE* in, int width, int height, png_bytep pixels,
              int pitch, Failure& failure) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, in);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height) ||
        png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB_ALPHA ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        std::snprintf(failure.message, sizeof failure.message, "not an 8-bit RGBA picture of %dx%d", width,
                      height);
        return false;
    }
    for (int y = 0; y < height; ++y) png_read_row(png, pixels + static_cast<size_t>(y) * pitch, nullptr);
    png_read_end(png, nullptr);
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
    Failure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info && writeRows(png, info, out, surface);
    png_destroy_write_struct(&png, &info);
    ok = std::fclose(out) == 0 && ok;
    if (!ok) error = "cannot write " + file + (failure.message[0] ? std::string(": ") + failure.message : "");
    return ok;
}

bool readPng(const std::string& file, int width, int height, void* pixels, int pitch, std::string& error) {
    std::string problem;
    std::FILE* in = engine::openPlainStream(file, problem);
    if (!in) {
        error = file + ": cannot be read (" + problem + ")";
        return false;
    }
    Failure failure;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Every chunk still has its CRC checked; zlib's own checksum over the same bytes adds nothing
    // but time.
    if (info) png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    const bool ok =
        info && readRows(png, info, in, width, height, static_cast<png_bytep>(pixels), pitch, failure);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    if (!ok)
        error = file + ": does not decode (" + (failure.message[0] ? failure.message : "out of memory") + ")";
    return ok;
}

}  // namespace sdl
