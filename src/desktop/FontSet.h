// FontSet: the two fonts the desktop draws with, found through fontconfig by family: the colour
// emoji font for pictures and a friendly bold text font for labels. A missing font is logged once
// and never fatal: text falls back to another family, emoji to a placeholder drawn by the caller.
#pragma once

#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

namespace desktop {

/// Which families to look for, best first. The defaults are what the game ships with.
struct FontChoice {
    std::string emojiFamily = "Noto Color Emoji";
    std::vector<std::string> textFamilies = {"Comic Neue", "DejaVu Sans"};
};

class FontSet {
public:
    using LogFn = std::function<void(const std::string&)>;

    /// Opens the fonts; `log` gets one line per missing font (stderr when empty).
    explicit FontSet(FontChoice choice = {}, LogFn log = {});
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    bool hasEmoji() const { return emoji_ != nullptr; }
    bool hasText() const { return bold_ != nullptr; }

    /// The glyph(s) in their own colours at the emoji font's one bitmap size (109 px), as an
    /// ARGB8888 surface the caller frees; nullptr (and a log line) when the font lacks the glyph,
    /// and nullptr without an emoji font or for an empty string.
    SDL_Surface* renderEmoji(const std::string& glyphs) const;
    /// White text (tint it when drawing), lines split at '\n', with an outer stroke of `outlinePx`
    /// pixels when non-zero, centred line by line; the caller frees it. nullptr without a text font or for
    /// empty text.
    SDL_Surface* renderText(const std::string& text, int pointSize, bool bold = true, int outlinePx = 0);

private:
    /// The font file fontconfig holds for `family` in `style` ("Bold", "Regular"), or "" when the
    /// family is not installed (fontconfig's nearest substitute does not count).
    static std::string findFont(const std::string& family, const std::string& style);
    TTF_Font* openText(const std::vector<std::string>& families, const std::string& style, bool logFallback);

    LogFn log_;
    bool ttfStarted_ = false;
    TTF_Font* emoji_ = nullptr;
    TTF_Font* bold_ = nullptr;
    TTF_Font* regular_ = nullptr;
};

}  // namespace desktop
