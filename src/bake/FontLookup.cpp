/*
 * Asks fontconfig for the files of an emoji font and of a bold and a regular text font, then opens
 * them as one font set. The emoji family has to match by name, while text families are tried in
 * the caller's order before a generic fallback. Fontconfig runs just for the length of one lookup,
 * so results leave it as plain path strings, empty when nothing was found.
 */
#include "bake/FontLookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace bake {

namespace {

// A font may list several family names, so each index is tried until fontconfig reports no further
// one; case is ignored.
bool matchesFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) return true;
    }
    return false;
}

// The file fontconfig picks for `family` in `style`; with `exact`, only a font of that family
// (fontconfig's nearest substitute does not count).
std::string matchFont(const std::string& family, const std::string& style, bool exact) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    // Both substitutions must run before FcFontMatch, which expects a pattern completed by the
    // configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (font && (!exact || matchesFamily(font, family)) &&
        FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch) {
        // The path belongs to the font pattern, so it is copied before that pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (font) FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    return file;
}

std::string findText(const std::vector<std::string>& families, const std::string& style, const LogFn& log) {
    for (const auto& family : families) {
        std::string file = matchFont(family, style, true);
        if (file.empty()) continue;
        // Compares addresses, not names: the message appears when a later entry than the first
        // supplied the file.
        if (log && &family != &families.front())
            log("fonts: no \"" + families.front() + "\" " + style + ", using \"" + family + "\"");
        return file;
    }
    // Whatever sans-serif fontconfig offers still beats no labels at all.
    std::string file = matchFont("sans-serif", style, false);
    if (!file.empty() && log) log("fonts: none of the text fonts is installed, using fontconfig's sans-serif");
    return file;
}

}  // namespace

sdl::FontFiles findFonts(const FontChoice& choice, const LogFn& log) {
    sdl::FontFiles files;
    // Closing fontconfig again frees its configuration, which it would otherwise keep (and leak
    // checkers report) until the program ends.
    if (!FcInit()) {
        if (log) log("fonts: cannot start fontconfig, drawing without fonts");
        return files;
    }
    files.emoji = matchFont(choice.emojiFamily, "Regular", true);
    if (files.emoji.empty() && log)
        log("fonts: no emoji font \"" + choice.emojiFamily + "\", pictures use placeholders");
    files.bold = findText(choice.textFamilies, "Bold", log);
    // The empty log keeps the fallback messages from appearing twice.
    files.regular = findText(choice.textFamilies, "Regular", LogFn{});
    if (files.bold.empty()) files.bold = files.regular;
    if (files.regular.empty()) files.regular = files.bold;
    // After the two swaps above, an empty bold means regular is empty too.
    if (files.bold.empty() && log) log("fonts: no text font installed, labels are not drawn");
    FcFini();
    return files;
}

std::unique_ptr<sdl::FontSet> openFonts(const FontChoice& choice, const LogFn& log) {
    return sdl::FontSet::fromFiles(findFonts(choice, log), log);
}

}  // namespace bake
