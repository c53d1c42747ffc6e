// The desktop's baked pictures and synthesised sounds, checked on surfaces and sample buffers:
// no window and no sound card needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "bake/Atlas.h"
#include "bake/FontLookup.h"
#include "bake/SoundBank.h"
#include "platform/Resources.h"
#include "sdl/FontSet.h"

namespace {

using bake::Atlas;
using sdl::FontSet;
using bake::SoundBank;
using engine::ArtLayer;
using engine::Color;
using engine::SoundDef;
using engine::SpriteDef;
using Kind = ArtLayer::Kind;

// Channels from 0 to 255, held as int so that they can be summed and subtracted without wrapping.
struct Pixel {
    int r, g, b, a;
};

// Expects four bytes a pixel in the order R, G, B, A and does not check the bounds. Rows are
// stepped by pitch, which may be wider than the picture: with a pitch of 256, pixel (2, 1) starts
// at byte 264.
Pixel pixelAt(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

/// Pixel at a fraction of the picture, (0, 0) being its top-left corner.
Pixel pixelAtFraction(const SDL_Surface* s, float fx, float fy) {
    // The minimum keeps a fraction of 1 inside the picture. At 64 pixels 0.99 gives 63, while 1.0
    // would give 64, one past the end.
    return pixelAt(s, std::min(s->w - 1, static_cast<int>(fx * s->w)),
                   std::min(s->h - 1, static_cast<int>(fy * s->h)));
}

// Lets unique_ptr release surfaces through SDL, which allocated them, so a test that stops at an
// assertion does not leak its picture.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

ArtLayer layer(Kind kind, Color color, engine::Vec2 size = {1, 1}) {
    ArtLayer l;
    l.kind = kind;
    l.color = color;
    l.size = size;
    return l;
}

// White is the neutral tint, so the glyph shows in its own colours until a test sets another.
ArtLayer emojiLayer(std::string glyph, engine::Vec2 size = {1, 1}) {
    ArtLayer l = layer(Kind::Emoji, engine::colors::white, size);
    l.glyph = std::move(glyph);
    return l;
}

// The fonts are opened once and shared by the suite, while each test gets a fresh Atlas that
// refers to them.
class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Ownership moves to the raw static pointer until TearDownTestSuite deletes it. What
        // opening the fonts logs goes into the static lines, which are not cleared between tests.
        fonts = bake::openFonts({}, [](const std::string& line) { lines.push_back(line); }).release();
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }

    // The surface that bakeOne returns belongs to the caller, and wrapping it here frees it at the
    // end of the test.
    Surface bake(const SpriteDef& def, float pixelsPerUnit = 64.0f) {
        return Surface(atlas.bakeOne(def, pixelsPerUnit));
    }

    static FontSet* fonts;
    static std::vector<std::string> lines;
    // Built for each test from the dereferenced pointer, which works because SetUpTestSuite has
    // run before the first fixture is constructed.
    Atlas atlas{*fonts};
};

FontSet* Pictures::fonts = nullptr;
std::vector<std::string> Pictures::lines;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

struct Probe {
    float fx, fy;  // fraction of the picture, from the top-left
    Color expect;  // its alpha is checked always, its colour where it is not clear
};

constexpr Color kClear{0, 0, 0, 0};

struct ShapeCase {
    const char* what;
    ArtLayer layer;
    std::vector<Probe> probes;
};

// Edits its own copy and returns it, so a case in the table can adjust a layer inside an
// initialiser. The edit is a plain function pointer, so the lambdas passed in cannot capture
// anything.
ArtLayer with(ArtLayer l, void (*edit)(ArtLayer&)) {
    edit(l);
    return l;
}

// Layers measure y upwards but probes count from the top, so a triangle pointing up has ink at
// (0.5, 0.1) and clear corners beside it.
TEST_F(Pictures, ShapesCoverExactlyTheirOutlineWithYPointingUp) {
    const std::vector<ShapeCase> cases{
        {"rect fills its box to the corners",
         layer(Kind::Rect, kRed),
         {{0.5f, 0.5f, kRed}, {0.0f, 0.0f, kRed}, {0.99f, 0.99f, kRed}}},
        {"round rect clears its corners",
         with(layer(Kind::RoundRect, kRed), [](ArtLayer& l) { l.radius = 0.3f; }),
         {{0.5f, 0.5f, kRed}, {0.01f, 0.01f, kClear}, {0.99f, 0.99f, kClear}, {0.5f, 0.01f, kRed}}},
        {"ellipse touches the middle of each side only",
         layer(Kind::Ellipse, kBlue, {1, 0.5f}),
         {{0.5f, 0.5f, kBlue}, {0.03f, 0.5f, kBlue}, {0.5f, 0.2f, kClear}, {0.1f, 0.3f, kClear}}},
        {"triangle points up",
         layer(Kind::Triangle, kRed),
         {{0.5f, 0.1f, kRed}, {0.1f, 0.9f, kRed}, {0.1f, 0.1f, kClear}, {0.9f, 0.1f, kClear}}},
        {"rotation turns a triangle to point right",
         with(layer(Kind::Triangle, kRed), [](ArtLayer& l) { l.rotation = -90; }),
         {{0.9f, 0.5f, kRed}, {0.1f, 0.1f, kRed}, {0.9f, 0.1f, kClear}, {0.5f, 0.05f, kClear}}},
        {"outline is a band inside the edge",
         with(layer(Kind::RoundRect, kRed),
              [](ArtLayer& l) {
                  // At 64 pixels a unit the band is 6.4 pixels wide. The probe at 0.03 reads pixel
                  // 1, well inside it, and the centre keeps the fill colour.
                  l.outline = 0.1f;
                  l.outlineColor = kBlue;
              }),
         {{0.5f, 0.5f, kRed}, {0.5f, 0.03f, kBlue}, {0.97f, 0.5f, kBlue}}},
        {"a clear fill leaves a ring",
         with(layer(Kind::Ellipse, engine::colors::clear),
              [](ArtLayer& l) {
                  l.outline = 0.1f;
                  l.outlineColor = kBlue;
              }),
         {{0.5f, 0.5f, kClear}, {0.5f, 0.03f, kBlue}}},
        {"a positive offset moves a layer up",
         with(layer(Kind::Ellipse, kRed, {0.4f, 0.4f}),
              [](ArtLayer& l) {
                  // A quarter unit up puts the centre at 0.25 from the top. The disc is 0.4 high
                  // and covers 0.05 to 0.45, so 0.75 has to be clear.
                  l.offset = {0.0f, 0.25f};
              }),
         {{0.5f, 0.25f, kRed}, {0.5f, 0.75f, kClear}}},
        {"a half-transparent colour keeps its colour and half its alpha",
         layer(Kind::Rect, {0, 1, 0, 0.5f}),
         {{0.5f, 0.5f, {0, 1, 0, 0.5f}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Surface s = bake(SpriteDef{{1, 1}, {c.layer}});
        ASSERT_TRUE(s);
        // pixelAt reads raw bytes in this order, so another format would make the colour checks
        // below meaningless.
        ASSERT_EQ(s->format->format, SDL_PIXELFORMAT_RGBA32);
        EXPECT_EQ(s->w, 64);
        EXPECT_EQ(s->h, 64);
        for (const auto& p : c.probes) {
            const Pixel px = pixelAtFraction(s.get(), p.fx, p.fy);
            SCOPED_TRACE(testing::Message() << "probe " << p.fx << "," << p.fy);
            // Eight steps of 255 leave room for rounding and blending: a half-transparent layer
            // expects 127.5 and passes from 120 to 135.
            EXPECT_NEAR(px.a, p.expect.a * 255, 8);
            // A clear pixel can still carry the colour of the ink beside it, so its colour is left
            // out.
            if (p.expect.a == 0) continue;
            // Colour is stored unmultiplied by alpha: the half-transparent green expects a green
            // of 255 with an alpha of about 128.
            EXPECT_NEAR(px.r, p.expect.r * 255, 8);
            EXPECT_NEAR(px.g, p.expect.g * 255, 8);
            EXPECT_NEAR(px.b, p.expect.b * 255, 8);
        }
    }
}

TEST_F(Pictures, EdgesAreAntiAliasedButSharpWithoutADarkFringe) {
    Surface s = bake(SpriteDef{{1, 1}, {layer(Kind::Ellipse, kRed, {0.8f, 0.8f})}}, 128.0f);
    int partial = 0, darkFringe = 0;
    // The outermost ring is skipped because each pixel looks at its four neighbours, and pixelAt
    // would read outside the picture there.
    for (int y = 1; y < s->h - 1; ++y) {
        for (int x = 1; x < s->w - 1; ++x) {
            const Pixel p = pixelAt(s.get(), x, y);
            partial += p.a > 0 && p.a < 255;
            // Linear filtering blends a clear texel's colour in: beside the disc it must be red too.
            const bool besideInk = pixelAt(s.get(), x - 1, y).a > 0 || pixelAt(s.get(), x + 1, y).a > 0 ||
                                   pixelAt(s.get(), x, y - 1).a > 0 || pixelAt(s.get(), x, y + 1).a > 0;
            // Counts clear pixels that touch ink without being red. Black ones would show as a
            // dark line around the disc when the picture is scaled.
            darkFringe += p.a == 0 && besideInk && p.r < 200;
        }
    }
    EXPECT_EQ(darkFringe, 0);
    // The circumference of the disc in pixels: a radius of 0.4 x 128 = 51.2 gives about 322. The
    // blended pixels must then number between about 257 and 643.
    const double rim = 2 * std::numbers::pi * 0.4 * 128;
    EXPECT_GT(partial, rim * 0.8) << "a hard edge would leave the rim without blended pixels";
    EXPECT_LT(partial, rim * 2.0) << "the blend is about one pixel wide, not a blur";
}

TEST_F(Pictures, SizeFollowsTheScaleAndLongSidesAreCapped) {
    struct Row {
        engine::Vec2 size;
        float pixelsPerUnit;
        int w, h;
    };
    // 20 x 5 units at 96 would be 1920 x 480; the long side is cut to 512 and the short one
    // follows to 128. 3 x 7 at 100 is 300 x 700, scaled to 219 x 512. The tiny one rounds to
    // nothing and is held at one pixel.
    for (const Row& r : {Row{{0.5f, 0.25f}, 96, 48, 24}, Row{{20, 5}, 96, 512, 128},
                         Row{{3, 7}, 100, 219, 512}, Row{{0.001f, 0.001f}, 96, 1, 1}}) {
        Surface s = bake(SpriteDef{r.size, {layer(Kind::Rect, kRed, r.size)}}, r.pixelsPerUnit);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, r.w) << r.size.x << "x" << r.size.y;
        EXPECT_EQ(s->h, r.h) << r.size.x << "x" << r.size.y;
    }
}

TEST_F(Pictures, EmojiComesInItsOwnColoursFilledToTheBoxAndTintable) {
    ASSERT_TRUE(fonts->hasEmoji()) << "install fonts-noto-color-emoji";
    Surface plain = bake(SpriteDef{{1, 1}, {emojiLayer("🥗")}}, 128.0f);
    ArtLayer blue = emojiLayer("🥗");
    // Red is cut to 0.3 of its value, which leaves the tinted sum below the half allowed at the
    // end.
    blue.color = {0.3f, 0.3f, 1.0f, 1.0f};
    Surface tinted = bake(SpriteDef{{1, 1}, {blue}}, 128.0f);

    std::set<uint32_t> colours;
    // The bounds start inside out, so the first inked pixel sets all four.
    int left = plain->w, right = -1, top = plain->h, bottom = -1;
    long redPlain = 0, redTinted = 0;
    for (int y = 0; y < plain->h; ++y) {
        for (int x = 0; x < plain->w; ++x) {
            const Pixel p = pixelAt(plain.get(), x, y);
            // Faint edge pixels are left out, so blending at the rim neither adds colours nor
            // widens the bounds.
            if (p.a < 128) continue;
            colours.insert(static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b));
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
            bottom = std::max(bottom, y);
            redPlain += p.r;
            // Reads the tinted picture at the plain one's inked pixels, so both sums cover the
            // same area.
            redTinted += pixelAt(tinted.get(), x, y).r;
        }
    }
    EXPECT_GT(colours.size(), 200u) << "a colour glyph, not a monochrome outline or a placeholder";
    // Takes the longer side of the ink, since a glyph that is not square fills its box in one
    // direction. At 128 pixels it must span at least 115.
    EXPECT_GE(std::max(right - left, bottom - top), plain->w * 9 / 10) << "the glyph is fitted to its box";
    EXPECT_LT(redTinted, redPlain / 2) << "a blue tint takes most of the red out";
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(lines.empty()) << "the installed fonts need no fallback: " << lines.front();
}

TEST_F(Pictures, TextIsFittedInsideItsBox) {
    ASSERT_TRUE(fonts->hasText());
    for (const char* text : {"Play!", "Level\n12", "A much longer label than the box"}) {
        SCOPED_TRACE(text);
        ArtLayer label = layer(Kind::Text, kBlue, {2.0f, 0.5f});
        label.glyph = text;
        Surface s = bake(SpriteDef{{3, 1}, {label}});  // 192x64, box 128x32 centred
        int left = s->w, right = -1, top = s->h, bottom = -1;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                // Drops the faintest blended pixels, so the bounds describe visible ink.
                if (pixelAt(s.get(), x, y).a < 16) continue;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(right, 0) << "no text drawn";
        // The centred box covers columns 32 to 159 and rows 16 to 47. Each limit allows about one
        // pixel more for blending.
        EXPECT_GE(left, 31);
        EXPECT_LE(right, 160);
        EXPECT_GE(top, 15);
        EXPECT_LE(bottom, 48);
        // Text keeps its proportions, so one direction stops it first: a long label by width, two
        // lines by height. Reaching 89 of 128 pixels across or 19 of 32 down is enough, and text
        // left tiny fails both.
        const bool fillsWidth = right - left >= 128 * 7 / 10, fillsHeight = bottom - top >= 32 * 6 / 10;
        EXPECT_TRUE(fillsWidth || fillsHeight)
            << "ink " << left << ".." << right << " x " << top << ".." << bottom;
    }
}

// Opens a font set of its own with names that do not exist, so it stays apart from the shared
// fonts of the Pictures suite.
TEST(PicturesWithoutFonts, MissingFontsAreLoggedOnceAndFallBack) {
    std::vector<std::string> lines;
    // The emoji family has no match and no second choice. The text list misses on its first name
    // and goes on to DejaVu Sans, which the machine must have. That makes the two lines expected
    // below.
    const auto opened = bake::openFonts({"No Such Emoji Family", {"No Such Text Family", "DejaVu Sans"}},
                                        [&](const std::string& line) { lines.push_back(line); });
    FontSet& fonts = *opened;
    EXPECT_FALSE(fonts.hasEmoji());
    EXPECT_TRUE(fonts.hasText());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("No Such Emoji Family"), std::string::npos);
    EXPECT_NE(lines[1].find("DejaVu Sans"), std::string::npos);

    Atlas atlas(fonts);
    // Two missing glyphs are drawn, so a message logged per glyph would raise the count checked at
    // the end.
    Surface s(atlas.bakeOne(SpriteDef{{1, 1}, {emojiLayer("🥗"), emojiLayer("🥕")}}, 64.0f));
    ASSERT_TRUE(s);
    EXPECT_GT(pixelAtFraction(s.get(), 0.5f, 0.5f).a, 247) << "a placeholder disc stands in";
    EXPECT_LT(pixelAtFraction(s.get(), 0.02f, 0.02f).a, 8);
    EXPECT_EQ(lines.size(), 2u) << "drawing with a missing font logs nothing more";
}

TEST_F(Pictures, AtlasPacksEveryPictureAndDrawsItAsBakeOneDoes) {
    engine::Resources catalog;
    const std::vector<const char*> glyphs{"🥗", "🍅", "🥕", "🥒", "🧀", "🥚"};
    // Widths repeat after 9 and heights after 5, so the 40 sizes are all different. Red rises by
    // 0.02 a picture, from 0.2 to 0.98, which lets the comparison below notice two swapped
    // pictures.
    for (int i = 0; i < 40; ++i) {
        const engine::Vec2 size{0.3f + 0.1f * (i % 9), 0.3f + 0.15f * (i % 5)};
        ArtLayer back = layer(Kind::RoundRect, {0.2f + 0.02f * i, 0.5f, 0.3f, 1}, size);
        catalog.addSprite("Test/" + std::to_string(i),
                          SpriteDef{size, {back, emojiLayer(glyphs[i % 6], size)}});
    }
    // Uses the same 64 pixels a unit as the separate bakes below; another scale would make the
    // sizes differ.
    Atlas small(*fonts, 64.0f, 512, 256, 256);
    small.bake(catalog);
    ASSERT_GT(small.pageCount(), 1) << "a small page size must spill onto more pages";
    EXPECT_EQ(small.find("Test/none"), nullptr);

    std::vector<const sdl::AtlasEntry*> entries;
    for (const auto& path : catalog.spritePaths()) {
        SCOPED_TRACE(path);
        const sdl::AtlasEntry* e = small.find(path);
        ASSERT_NE(e, nullptr);
        ASSERT_GE(e->page, 0);
        ASSERT_LT(e->page, small.pageCount());
        const SDL_Surface* page = small.page(e->page);
        EXPECT_GE(e->rect.x, 0);
        EXPECT_GE(e->rect.y, 0);
        EXPECT_LE(e->rect.x + e->rect.w, page->w);
        EXPECT_LE(e->rect.y + e->rect.h, page->h);
        // Filtering reads one texel past a picture's edge: that ring must not touch a neighbour.
        const SDL_Rect reach{e->rect.x - 1, e->rect.y - 1, e->rect.w + 2, e->rect.h + 2};
        // Compares with the entries seen so far, which covers each pair once. The one-pixel ring
        // matters between pictures on the same page, so others are passed over.
        for (const auto* other : entries) {
            if (other->page == e->page) {
                EXPECT_FALSE(SDL_HasIntersection(&other->rect, &reach));
            }
        }
        // Added after its own check, or the picture would be found to overlap itself.
        entries.push_back(e);

        Surface alone = bake(catalog.sprite(path), 64.0f);
        ASSERT_EQ(alone->w, e->rect.w);
        ASSERT_EQ(alone->h, e->rect.h);
        for (const auto& [fx, fy] : {std::pair{0.5f, 0.5f}, {0.3f, 0.6f}, {0.0f, 0.0f}}) {
            // Scales by the last index, not the size, so a fraction of 1 would still be inside.
            // The same offset is then read in the separate picture and, shifted by the entry's
            // corner, on the page.
            const int x = static_cast<int>(fx * (alone->w - 1)), y = static_cast<int>(fy * (alone->h - 1));
            const Pixel a = pixelAt(alone.get(), x, y), b = pixelAt(page, e->rect.x + x, e->rect.y + y);
            EXPECT_EQ(a.a, b.a);
            // Colour under zero alpha is not seen and may differ. Red is the channel that varies
            // from picture to picture, so comparing it is enough to tell them apart.
            if (a.a > 0) {
                EXPECT_EQ(a.r, b.r);
            }
        }
    }
}

// ---- Sounds ----

constexpr double kFull = 32767.0;

// Both values are fractions of full scale, so 1 is the loudest positive sample.
struct Level {
    double peak = 0;
    double rms = 0;
};

// Measures samples from `from` up to but not including `to`. The default end is cut to the
// buffer's size, so leaving both out measures the whole sound.
Level levelOf(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    Level l;
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        l.peak = std::max(l.peak, std::abs(static_cast<double>(s[i])) / kFull);
        sum += static_cast<double>(s[i]) * s[i];
    }
    // An empty range gives 0 instead of dividing by zero.
    l.rms = to > from ? std::sqrt(sum / (to - from)) / kFull : 0;
    return l;
}

SoundDef sound(SoundDef::Kind kind, float pitch, float duration, int variant = 0, std::string text = {}) {
    SoundDef d;
    d.kind = kind;
    d.pitch = pitch;
    d.duration = duration;
    d.variant = variant;
    d.text = std::move(text);
    return d;
}

class Sounds : public ::testing::Test {
protected:
    std::vector<std::string> lines;
    // The callback writes into lines, which is declared first so that it exists before the bank
    // and outlives it. Each test gets a new fixture, so lines starts empty.
    SoundBank bank{[this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(Sounds, EveryKindIsAudibleUnclippedExactInLengthAndStartsAndEndsSilent) {
    using K = SoundDef::Kind;
    struct Row {
        const char* what;
        SoundDef def;
        // Kept apart from the definition's own duration because the last two rows change it: -5 s
        // is raised to 0.01 s, and a duration that is not a number becomes 0.2 s.
        float expectSeconds;
    };
    const std::vector<Row> rows{
        {"tone", sound(K::Tone, 440, 0.3f), 0.3f},
        {"chime", sound(K::Chime, 880, 0.8f), 0.8f},
        {"buzz", sound(K::Buzz, 140, 0.35f), 0.35f},
        {"click", sound(K::Click, 1000, 0.04f), 0.04f},
        {"coin", sound(K::Coin, 988, 0.35f), 0.35f},
        {"pop", sound(K::Pop, 600, 0.12f), 0.12f},
        {"whoosh up", sound(K::Whoosh, 500, 0.5f, 0), 0.5f},
        {"whoosh down", sound(K::Whoosh, 500, 0.5f, 1), 0.5f},
        {"fanfare", sound(K::Fanfare, 523, 1.2f, 3), 1.2f},
        {"music", sound(K::Music, 262, 4.0f, 1), 4.0f},
        {"out-of-range values are clamped", sound(K::Fanfare, 1e9f, -5.0f, -7), 0.01f},
        {"no duration at all falls back", sound(K::Tone, std::nanf(""), std::nanf("")), 0.2f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<int16_t> s = bank.synthesize(r.def);
        ASSERT_EQ(s.size(), static_cast<size_t>(std::lround(r.expectSeconds * SoundBank::kSampleRate)));
        const Level l = levelOf(s);
        EXPECT_GT(l.peak, 0.2);
        EXPECT_LT(l.peak, 0.7) << "loud enough, with headroom for mixing";
        // A single spike could satisfy the peak check, so the average level is checked as well.
        EXPECT_GT(l.rms, 0.005);
        // Music is left out because it loops and may begin and end in mid-wave; its seam has a
        // test of its own.
        if (r.def.kind != K::Music) {
            EXPECT_LT(std::abs(s.front()), 0.01 * kFull);
            EXPECT_LT(std::abs(s.back()), 0.01 * kFull);
        }
        // Synthesised a second time from the same bank, so state carried over from the first call
        // would show as a difference.
        EXPECT_EQ(s, bank.synthesize(r.def)) << "the same definition gives the same samples";
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(Sounds, MusicLoopsWithoutASeamAndPlaysThroughout) {
    std::set<std::vector<int16_t>> tunes;
    for (int variant = 0; variant < 4; ++variant) {
        for (float seconds : {2.0f, 7.3f, 16.0f}) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << ", " << seconds << " s");
            const std::vector<int16_t> s =
                bank.synthesize(sound(SoundDef::Kind::Music, 262, seconds, variant));
            ASSERT_EQ(s.size(), static_cast<size_t>(std::lround(seconds * SoundBank::kSampleRate)));
            // The largest jump between neighbouring samples inside the tune is the measure for the
            // seam. A wrap no bigger than that sounds like any other step of the wave.
            int biggestStep = 0;
            for (size_t i = 1; i < s.size(); ++i)
                biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), biggestStep) << "the wrap from end to start is no jump";
            const size_t quarter = s.size() / 4;
            // Each quarter is measured alone, so a tune that falls silent partway fails even when
            // its overall level is high. The division may leave up to three samples at the end
            // unmeasured.
            for (size_t q = 0; q < 4; ++q) EXPECT_GT(levelOf(s, q * quarter, (q + 1) * quarter).rms, 0.02);
            // One length is enough to tell the variants apart: the set holds equal buffers once,
            // so four entries mean four different tunes.
            if (seconds == 16.0f) tunes.insert(s);
        }
    }
    EXPECT_EQ(tunes.size(), 4u) << "each variant is its own tune";
}

TEST_F(Sounds, TwelveFanfaresAllDiffer) {
    std::set<std::vector<int16_t>> seen;
    for (int variant = 0; variant < 12; ++variant) {
        // The set compares whole buffers, so two variants with the same samples would leave fewer
        // than twelve entries.
        seen.insert(bank.synthesize(sound(SoundDef::Kind::Fanfare, 523, 1.0f, variant)));
    }
    EXPECT_EQ(seen.size(), 12u);
}

TEST_F(Sounds, SpeechSaysTheWordsAndFallsBackToATone) {
    for (const char* text : {"apple", "B", "Well done!"}) {
        SCOPED_TRACE(text);
        // The 0.2 s asked for does not fix the length of speech. The limits below are therefore
        // wide, from 0.15 to 2.5 seconds.
        const std::vector<int16_t> s = bank.synthesize(sound(SoundDef::Kind::Speech, 440, 0.2f, 0, text));
        EXPECT_GT(s.size(), SoundBank::kSampleRate * 0.15);
        EXPECT_LT(s.size(), SoundBank::kSampleRate * 2.5);
        EXPECT_GT(levelOf(s).peak, 0.3);
        EXPECT_LT(std::abs(s.front()), 0.01 * kFull);
        EXPECT_LT(std::abs(s.back()), 0.01 * kFull);
    }
    const auto shortWord = bank.synthesize(sound(SoundDef::Kind::Speech, 440, 0.2f, 0, "hi"));
    const auto longWords =
        bank.synthesize(sound(SoundDef::Kind::Speech, 440, 0.2f, 0, "one two three four five"));
    EXPECT_GT(longWords.size(), shortWord.size() * 2) << "the length follows the words";
    // Five words at a natural pace: a wrong resampling ratio would halve or double this.
    EXPECT_GT(longWords.size(), SoundBank::kSampleRate * 1.2);
    EXPECT_LT(longWords.size(), SoundBank::kSampleRate * 3.5);
    // Checked before the fallback is tried, so the single line expected at the end comes from that
    // call alone.
    EXPECT_TRUE(lines.empty()) << lines.front();

    const auto silent = bank.synthesize(sound(SoundDef::Kind::Speech, 440, 0.25f, 0, ""));
    EXPECT_EQ(silent.size(), static_cast<size_t>(0.25f * SoundBank::kSampleRate));
    EXPECT_GT(levelOf(silent).peak, 0.2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no text"), std::string::npos);
}

}  // namespace
