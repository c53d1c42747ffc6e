// FontSet: the fonts the desktop draws with: the colour emoji font for pictures and a friendly text
// font (bold and regular) for labels. The bake finds them through fontconfig by family and copies
// them next to the program; the game opens those copies. A missing font is logged once and never
// fatal: text falls back to another family, emoji to a placeholder drawn by the caller.
#pragma once

#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

/// Which families to look for, best first. The defaults are what the game ships with.
struct FontChoice {
    std::string emojiFamily = "Noto Color Emoji";
    std::vector<std::string> textFamilies = {"Comic Neue", "DejaVu Sans"};
};

/// The font files a FontSet opened, or is to open ("" for none). Bold and regular may be one file.
struct FontFiles {
    std::string emoji;
    std::string bold;
    std::string regular;
};

class FontSet {
public:
    using LogFn = std::function<void(const std::string&)>;

    /// Finds the fonts through fontconfig and opens them; `log` gets one line per missing font
    /// (stderr when empty).
    explicit FontSet(FontChoice choice = {}, LogFn log = {});
    /// Opens these files, without fontconfig; a file that does not open is logged and left out.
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
    /// The font file fontconfig holds for `family` in `style` ("Bold", "Regular"), or "" when the
    /// family is not installed (fontconfig's nearest substitute does not count).
    static std::string findFont(const std::string& family, const std::string& style);
    TTF_Font* openText(const std::vector<std::string>& families, const std::string& style, bool logFallback,
                       std::string& file);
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

}  // namespace desktop
