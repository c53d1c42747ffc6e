/*
 * Opens one emoji font and up to two text fonts through SDL_ttf and renders strings from them into
 * white surfaces. Fonts come in through fromFiles(), which lets a missing weight borrow the
 * other's handle, so bold_ and regular_ may be the same font. Failures go to the log and leave a
 * null handle, for which the render methods return nullptr. Text rendering changes the size and
 * outline on the shared handles.
 */
#include "sdl/FontSet.h"

#include <iostream>

#include "sdl/PlainFileRw.h"

namespace sdl {

namespace {

// The colour emoji font is a bitmap font with this one size; any other size would be rescaled by
// FreeType at every call instead of once by the atlas.
constexpr int kEmojiPixels = 109;
// Text fonts are opened once and resized per call.
constexpr int kTextOpenSize = 32;

/// The first code point of UTF-8 text, 0 when it does not start with a valid sequence.
Uint32 firstCodePoint(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    if (n >= 1 && p[0] < 0x80) return p[0];
    // Each lead byte gives its low bits and each following byte six more: C3 A9 gives 3 << 6 |
    // 0x29 = 0xE9.
    if (n >= 2 && (p[0] & 0xE0) == 0xC0) return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    if (n >= 3 && (p[0] & 0xF0) == 0xE0) return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    if (n >= 4 && (p[0] & 0xF8) == 0xF0) {
        return (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    }
    return 0;
}

/// The font at `file` in `size`, or nullptr with TTF_GetError() telling why.
TTF_Font* openFont(const std::string& file, int size) {
    std::string problem;
    SDL_RWops* in = openPlainFileRw(file, problem);
    if (!in) {
        // Puts the file problem where TTF_GetError() finds it, so callers report both kinds of
        // failure the same way.
        TTF_SetError("%s", problem.c_str());
        return nullptr;
    }
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
    return TTF_OpenFontRW(in, 1, size);
}

TTF_Font* openWrapped(const std::string& file) {
    TTF_Font* font = file.empty() ? nullptr : openFont(file, kTextOpenSize);
    if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    return font;
}

}  // namespace

bool FontSet::startTtf() {
    if (!log_) log_ = [](const std::string& line) { std::cerr << line << '\n'; };
    if (TTF_Init() != 0) {
        log_("fonts: cannot start SDL_ttf (" + std::string(TTF_GetError()) + "), drawing without fonts");
        return false;
    }
    // Tells the destructor that a TTF_Quit() is owed.
    ttfStarted_ = true;
    return true;
}

// Must run after both opens; with neither font open, both handles stay null.
void FontSet::pairTextFonts() {
    if (!bold_) {
        bold_ = regular_;
        files_.bold = files_.regular;
    }
    if (!regular_) {
        regular_ = bold_;
        files_.regular = files_.bold;
    }
}

FontSet::FontSet(LogFn log) : log_(std::move(log)) {
    startTtf();
}

std::unique_ptr<FontSet> FontSet::fromFiles(const FontFiles& files, LogFn log) {
    std::unique_ptr<FontSet> set(new FontSet(std::move(log)));
    if (!set->ttfStarted_) return set;
    const auto open = [&set](const std::string& file, TTF_Font* font, std::string& kept) {
        if (font)
            kept = file;
        else if (!file.empty())
            set->log_("fonts: cannot open " + file + " (" + TTF_GetError() + ")");
        return font;
    };
    if (!files.emoji.empty())
        set->emoji_ = open(files.emoji, openFont(files.emoji, kEmojiPixels), set->files_.emoji);
    set->bold_ = open(files.bold, openWrapped(files.bold), set->files_.bold);
    // One file for both weights is opened once; pairTextFonts() then shares the bold handle.
    if (files.regular != files.bold)
        set->regular_ = open(files.regular, openWrapped(files.regular), set->files_.regular);
    set->pairTextFonts();
    return set;
}

FontSet::~FontSet() {
    if (emoji_) TTF_CloseFont(emoji_);
    if (bold_) TTF_CloseFont(bold_);
    // A shared handle was already closed as bold_, and closing it again would free it twice.
    if (regular_ && regular_ != bold_) TTF_CloseFont(regular_);
    if (ttfStarted_) TTF_Quit();
}

SDL_Surface* FontSet::renderEmoji(const std::string& glyphs) const {
    if (!emoji_ || glyphs.empty()) return nullptr;
    // Only the first code point is checked, not the rest of a sequence.
    if (!TTF_GlyphIsProvided32(emoji_, firstCodePoint(glyphs))) {
        log_("fonts: the emoji font has no glyph \"" + glyphs + "\", drawing a placeholder");
        return nullptr;
    }
    return TTF_RenderUTF8_Blended(emoji_, glyphs.c_str(), SDL_Color{255, 255, 255, 255});
}

SDL_Surface* FontSet::renderText(const std::string& text, int pointSize, bool bold, int outlinePx) {
    TTF_Font* font = bold ? bold_ : regular_;
    if (!font || text.empty() || pointSize < 1) return nullptr;
    TTF_SetFontSize(font, pointSize);
    TTF_SetFontOutline(font, outlinePx > 0 ? outlinePx : 0);
    // Wrap width 0 breaks lines only at newlines, and those lines are centred by the alignment set
    // in openWrapped(). The caller owns the returned surface.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    TTF_SetFontOutline(font, 0);
    return surface;
}

}  // namespace sdl
