// FontSet: the fonts the game draws with: the colour emoji font for pictures and a friendly text
// font (bold and regular) for labels, opened from files (the bake finds them, the game opens the
// copies in its asset folder). A font that does not open is logged once and never fatal: text
// falls back to the other style, emoji to a placeholder drawn by the caller.
#pragma once

#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <string>

namespace sdl {

/// The font files a FontSet opened, or is to open ("" for none). Bold and regular may be one file.
struct FontFiles {
    std::string emoji;
    std::string bold;
    std::string regular;
};

class FontSet {
public:
    using LogFn = std::function<void(const std::string&)>;

    /// Opens these files; a file that does not open is logged (stderr when `log` is empty) and left out.
    static std::unique_ptr<FontSet> fromFiles(const FontFiles& files, LogFn log);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    bool hasEmoji() const { return emoji_ != nullptr; }
    bool hasText() const { return bold_ != nullptr; }
    /// The files behind the open fonts.
    const FontFiles& files() const { return files_; }

    /// The glyph(s) in their own colours at the emoji font's one bitmap size (109 px), as an
    /// ARGB8888 surface the caller frees; nullptr (and a log line) when the font lacks the glyph,
    /// and nullptr without an emoji font or for an empty string.
    SDL_Surface* renderEmoji(const std::string& glyphs) const;
    /// White text (tint it when drawing), lines split at '\n', with an outer stroke of `outlinePx`
    /// pixels when non-zero, centred line by line; the caller frees it. nullptr without a text font or for
    /// empty text.
    SDL_Surface* renderText(const std::string& text, int pointSize, bool bold = true, int outlinePx = 0);

private:
    /// Starts SDL_ttf with no font open yet.
    explicit FontSet(LogFn log);
    bool startTtf();
    /// Shares one font between bold and regular when only one of them opened.
    void pairTextFonts();

    LogFn log_;
    FontFiles files_;
    bool ttfStarted_ = false;
    TTF_Font* emoji_ = nullptr;
    TTF_Font* bold_ = nullptr;
    TTF_Font* regular_ = nullptr;
};

}  // namespace sdl
