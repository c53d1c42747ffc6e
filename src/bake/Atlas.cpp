#include "bake/Atlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

#include "sdl/FontSet.h"

namespace bake {

namespace raster {

/// Premultiplied RGBA floats, top row first: compositing layers stays exact until the final store.
struct Bitmap {
    int w = 0;
    int h = 0;
    std::vector<float> px;

    Bitmap() = default;
    Bitmap(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0.0f) {}
    float* at(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    const float* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

/// A picture and its successive halvings, so a glyph drawn small is filtered, not decimated.
/// No levels at all means the glyph could not be rendered and gets a placeholder.
struct Mips {
    std::vector<Bitmap> levels;
};

}  // namespace raster

using raster::Bitmap;
using raster::Mips;

namespace {

// Transparent gap between pictures on a page, so linear filtering never reads a neighbour.
constexpr int kPadding = 2;
constexpr int kMinPage = 64;
constexpr float kPi = std::numbers::pi_v<float>;

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

Premul premul(engine::Color c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return {std::clamp(c.r, 0.0f, 1.0f) * a, std::clamp(c.g, 0.0f, 1.0f) * a, std::clamp(c.b, 0.0f, 1.0f) * a,
            a};
}

void over(float* dst, Premul src) {
    const float keep = 1.0f - src.a;
    dst[0] = src.r + dst[0] * keep;
    dst[1] = src.g + dst[1] * keep;
    dst[2] = src.b + dst[2] * keep;
    dst[3] = src.a + dst[3] * keep;
}

// std::hypot guards against overflow we never meet and costs several times more per pixel.
float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

/// A layer's own frame on the canvas: its centre in canvas pixels, its rotation and half extents.
/// `local` maps a canvas pixel centre to layer coordinates with y up, in pixels.
struct Frame {
    float cx = 0, cy = 0;
    float cos = 1, sin = 0;
    float hw = 0, hh = 0;

    void local(int x, int y, float& lx, float& ly) const {
        const float dx = x + 0.5f - cx;
        const float dy = cy - (y + 0.5f);
        lx = dx * cos + dy * sin;
        ly = -dx * sin + dy * cos;
    }

    /// Canvas pixels the layer can touch, one pixel of anti-aliasing included, clipped to the canvas.
    void box(const Bitmap& canvas, int& x0, int& y0, int& x1, int& y1) const {
        const float ex = std::abs(hw * cos) + std::abs(hh * sin) + 1.0f;
        const float ey = std::abs(hw * sin) + std::abs(hh * cos) + 1.0f;
        x0 = std::max(0, static_cast<int>(std::floor(cx - ex)));
        y0 = std::max(0, static_cast<int>(std::floor(cy - ey)));
        x1 = std::min(canvas.w, static_cast<int>(std::ceil(cx + ex)));
        y1 = std::min(canvas.h, static_cast<int>(std::ceil(cy + ey)));
    }
};

Frame frameOf(const engine::ArtLayer& layer, float scale, const Bitmap& canvas) {
    const float angle = layer.rotation * kPi / 180.0f;
    return {canvas.w * 0.5f + layer.offset.x * scale,
            canvas.h * 0.5f - layer.offset.y * scale,
            std::cos(angle),
            std::sin(angle),
            layer.size.x * scale * 0.5f,
            layer.size.y * scale * 0.5f};
}

// Signed distances in pixels, negative inside: one pixel of distance is one pixel of edge blend,
// which anti-aliases as well as supersampling at a fraction of the cost.
float roundBoxDistance(float x, float y, float hw, float hh, float r) {
    const float qx = std::abs(x) - hw + r;
    const float qy = std::abs(y) - hh + r;
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// First-order distance to an ellipse: exact for circles, close enough near the edge otherwise.
float ellipseDistance(float x, float y, float a, float b) {
    const float k0 = length(x / a, y / b);
    const float k1 = length(x / (a * a), y / (b * b));
    if (k1 < 1e-6f) return -std::min(a, b);
    return k0 * (k0 - 1.0f) / k1;
}

// Isosceles triangle with its apex at the top of the box and its base along the bottom.
float triangleDistance(float x, float y, float hw, float hh) {
    // Counter-clockwise corners: a point is inside when it lies left of every edge.
    const std::array<std::array<float, 2>, 3> corner{{{0.0f, hh}, {-hw, -hh}, {hw, -hh}}};
    float nearest = 1e30f;
    bool inside = true;
    for (size_t i = 0; i < corner.size(); ++i) {
        const auto& a = corner[i];
        const auto& b = corner[(i + 1) % corner.size()];
        const float ex = b[0] - a[0], ey = b[1] - a[1];
        const float vx = x - a[0], vy = y - a[1];
        const float t = std::clamp((vx * ex + vy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        nearest = std::min(nearest, length(vx - ex * t, vy - ey * t));
        if (ex * vy - ey * vx < 0.0f) inside = false;
    }
    return inside ? -nearest : nearest;
}

/// Fills the shape `distance` describes, with an outline band `outlinePx` wide inside its edge.
/// The band and the fill share one coverage, so a see-through fill shows a clean ring.
template <typename Distance>
void fillShape(Bitmap& canvas, const Frame& frame, Distance distance, Premul fill, Premul outline,
               float outlinePx) {
    int x0, y0, x1, y1;
    frame.box(canvas, x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float lx, ly;
            frame.local(x, y, lx, ly);
            const float d = distance(lx, ly);
            const float outer = coverage(d);
            if (outer <= 0.0f) continue;
            const float inner = outlinePx > 0.0f ? coverage(d + outlinePx) : outer;
            const float band = outer - inner;
            over(canvas.at(x, y), {outline.r * band + fill.r * inner, outline.g * band + fill.g * inner,
                                   outline.b * band + fill.b * inner, outline.a * band + fill.a * inner});
        }
    }
}

Bitmap fromSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    Bitmap out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const float a = row[x * 4 + 3] / 255.0f;
            float* p = out.at(x, y);
            p[0] = row[x * 4] / 255.0f * a;
            p[1] = row[x * 4 + 1] / 255.0f * a;
            p[2] = row[x * 4 + 2] / 255.0f * a;
            p[3] = a;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

/// Crops to the visible pixels: a glyph render carries the font's line spacing around the glyph.
Bitmap trimmed(const Bitmap& in) {
    int x0 = in.w, y0 = in.h, x1 = -1, y1 = -1;
    for (int y = 0; y < in.h; ++y) {
        for (int x = 0; x < in.w; ++x) {
            if (in.at(x, y)[3] < 1.0f / 255.0f) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    Bitmap out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < out.h; ++y) std::copy_n(in.at(x0, y0 + y), out.w * 4, out.at(0, y));
    return out;
}

Bitmap halved(const Bitmap& in) {
    Bitmap out(std::max(1, in.w / 2), std::max(1, in.h / 2));
    for (int y = 0; y < out.h; ++y) {
        const int ya = std::min(y * 2, in.h - 1), yb = std::min(y * 2 + 1, in.h - 1);
        for (int x = 0; x < out.w; ++x) {
            const int xa = std::min(x * 2, in.w - 1), xb = std::min(x * 2 + 1, in.w - 1);
            float* p = out.at(x, y);
            for (int c = 0; c < 4; ++c) {
                p[c] = 0.25f * (in.at(xa, ya)[c] + in.at(xb, ya)[c] + in.at(xa, yb)[c] + in.at(xb, yb)[c]);
            }
        }
    }
    return out;
}

Mips mipsOf(Bitmap base) {
    Mips mips;
    if (base.w == 0) return mips;
    mips.levels.push_back(std::move(base));
    while (mips.levels.back().w > 1 && mips.levels.back().h > 1)
        mips.levels.push_back(halved(mips.levels.back()));
    return mips;
}

/// Bilinear tap with transparency outside the picture, so its edges fade instead of smearing.
Premul sample(const Bitmap& img, float u, float v) {
    const float fx = u - 0.5f, fy = v - 0.5f;
    // Truncation floors here: taps further left or up than one pixel are transparent anyway.
    const int x = static_cast<int>(fx + 1.0f) - 1, y = static_cast<int>(fy + 1.0f) - 1;
    const float tx = fx - x, ty = fy - y;
    Premul out;
    const std::array<std::array<float, 3>, 4> taps{
        {{0, 0, (1 - tx) * (1 - ty)}, {1, 0, tx * (1 - ty)}, {0, 1, (1 - tx) * ty}, {1, 1, tx * ty}}};
    for (const auto& [ox, oy, weight] : taps) {
        const int sx = x + static_cast<int>(ox), sy = y + static_cast<int>(oy);
        if (sx < 0 || sy < 0 || sx >= img.w || sy >= img.h || weight == 0.0f) continue;
        const float* p = img.at(sx, sy);
        out.r += p[0] * weight;
        out.g += p[1] * weight;
        out.b += p[2] * weight;
        out.a += p[3] * weight;
    }
    return out;
}

/// Draws `mips` centred in `frame` at `scale` canvas pixels per picture pixel, multiplied by `tint`.
void drawImage(Bitmap& canvas, Frame frame, const Mips& mips, float scale, engine::Color tint) {
    size_t level = 0;
    float levelScale = scale;
    while (level + 1 < mips.levels.size() && levelScale * 2.0f <= 1.0f) {
        ++level;
        levelScale *= 2.0f;
    }
    const Bitmap& img = mips.levels[level];
    frame.hw = img.w * levelScale * 0.5f;
    frame.hh = img.h * levelScale * 0.5f;
    // Unscaled and upright, land texel centres on pixel centres so text stays crisp.
    if (levelScale == 1.0f && frame.sin == 0.0f && frame.cos == 1.0f) {
        frame.cx = std::round(frame.cx - frame.hw) + frame.hw;
        frame.cy = std::round(frame.cy - frame.hh) + frame.hh;
    }
    const Premul t = premul(tint);
    int x0, y0, x1, y1;
    frame.box(canvas, x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float lx, ly;
            frame.local(x, y, lx, ly);
            const Premul s = sample(img, lx / levelScale + img.w * 0.5f, -ly / levelScale + img.h * 0.5f);
            if (s.a <= 0.0f) continue;
            over(canvas.at(x, y), {s.r * t.r, s.g * t.g, s.b * t.b, s.a * t.a});
        }
    }
}

/// A colour of its own for each missing glyph, so placeholders still tell pictures apart.
engine::Color placeholderColor(const std::string& glyphs) {
    const float hue = static_cast<float>(std::hash<std::string>{}(glyphs) % 360) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    const std::array<engine::Color, 6> sextants{
        {{1, x, 0, 1}, {x, 1, 0, 1}, {0, 1, x, 1}, {0, x, 1, 1}, {x, 0, 1, 1}, {1, 0, x, 1}}};
    engine::Color c = sextants[static_cast<size_t>(hue) % 6];
    return {0.3f + 0.6f * c.r, 0.3f + 0.6f * c.g, 0.3f + 0.6f * c.b, 1.0f};
}

Uint8 toByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// Writes `canvas` at (x, y) of an RGBA32 surface, back to straight alpha.
void store(const Bitmap& canvas, SDL_Surface* surface, int x0, int y0) {
    for (int y = 0; y < canvas.h; ++y) {
        auto* row =
            static_cast<Uint8*>(surface->pixels) + static_cast<size_t>(y0 + y) * surface->pitch + x0 * 4;
        for (int x = 0; x < canvas.w; ++x) {
            const float* p = canvas.at(x, y);
            const float a = std::clamp(p[3], 0.0f, 1.0f);
            const float inv = a > 0.0f ? 1.0f / a : 0.0f;
            for (int c = 0; c < 3; ++c) row[x * 4 + c] = toByte(p[c] * inv);
            row[x * 4 + 3] = toByte(a);
        }
    }
}

/// Gives each transparent pixel of `area` (grown by the one pixel a bilinear tap reaches past it)
/// the colour of its visible neighbours. Linear filtering of straight alpha mixes in the colour of
/// transparent texels; black ones would leave a dark fringe around every picture.
void bleedEdges(SDL_Surface* surface, SDL_Rect area) {
    auto* base = static_cast<Uint8*>(surface->pixels);
    const int x0 = std::max(0, area.x - 1), x1 = std::min(surface->w, area.x + area.w + 1);
    const int y0 = std::max(0, area.y - 1), y1 = std::min(surface->h, area.y + area.h + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Uint8* p = base + static_cast<size_t>(y) * surface->pitch + x * 4;
            if (p[3] != 0) continue;
            std::array<int, 4> sum{};
            for (int ny = std::max(0, y - 1); ny <= std::min(surface->h - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(surface->w - 1, x + 1); ++nx) {
                    const Uint8* n = base + static_cast<size_t>(ny) * surface->pitch + nx * 4;
                    for (int c = 0; c < 3; ++c) sum[c] += n[c] * n[3];
                    sum[3] += n[3];
                }
            }
            if (sum[3] == 0) continue;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(sum[c] / sum[3]);
        }
    }
}

SDL_Surface* newSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * h);
    return s;
}

int pixelsFor(float units, float scale) {
    return std::max(1, static_cast<int>(std::lround(units * scale)));
}

}  // namespace

Atlas::Atlas(sdl::FontSet& fonts, float pixelsPerUnit, int maxSidePixels, int pageWidth, int pageHeight)
    : fonts_(fonts),
      pixelsPerUnit_(pixelsPerUnit),
      maxSide_(std::clamp(maxSidePixels, 1, std::max(std::min(pageWidth, pageHeight), kMinPage) - 2 * kPadding)),
      pageWidth_(std::max(pageWidth, kMinPage)),
      pageHeight_(std::max(pageHeight, kMinPage)) {}

// Out of line: the glyph cache holds a type only this file knows.
Atlas::~Atlas() = default;

float Atlas::scaleFor(const engine::SpriteDef& def, float pixelsPerUnit) const {
    const float longest = std::max(def.size.x, def.size.y);
    if (!(longest > 0.0f)) return pixelsPerUnit;
    return std::min(pixelsPerUnit, static_cast<float>(maxSide_) / longest);
}

void Atlas::bake(const engine::Resources& resources, const std::vector<std::set<std::string>>& groups) {
    pages_.clear();
    entries_.clear();

    const auto& paths = resources.spritePaths();
    std::vector<float> scales(paths.size());
    std::vector<SDL_Rect> rects(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        const engine::SpriteDef& def = resources.sprite(paths[i]);
        scales[i] = scaleFor(def, pixelsPerUnit_);
        rects[i] = {0, 0, std::min(pixelsFor(def.size.x, scales[i]), maxSide_),
                    std::min(pixelsFor(def.size.y, scales[i]), maxSide_)};
    }

    // Each picture goes with the first group that holds it (the rest after them all).
    std::vector<size_t> groupOf(paths.size(), groups.size());
    for (size_t i = 0; i < paths.size(); ++i)
        for (size_t g = 0; g < groups.size() && groupOf[i] == groups.size(); ++g)
            if (groups[g].contains(paths[i])) groupOf[i] = g;
    // Shelf packing, group by group, tallest first, so each shelf wastes little height.
    std::vector<size_t> order(paths.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return groupOf[a] != groupOf[b] ? groupOf[a] < groupOf[b] : rects[a].h > rects[b].h;
    });
    std::vector<int> pageOf(paths.size());
    std::vector<SDL_Point> pageSizes;  // as wide and as tall as the pictures on the page reach
    int x = kPadding, y = kPadding, shelf = 0;
    size_t group = order.empty() ? 0 : groupOf[order.front()];
    for (size_t i : order) {
        SDL_Rect& r = rects[i];
        if (x + r.w + kPadding > pageWidth_) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        if (pageSizes.empty() || y + r.h + kPadding > pageHeight_ || groupOf[i] != group) {
            group = groupOf[i];
            pageSizes.push_back({0, 0});
            x = y = kPadding;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + kPadding;
        shelf = std::max(shelf, r.h);
        pageOf[i] = static_cast<int>(pageSizes.size()) - 1;
        pageSizes.back().x = std::max(pageSizes.back().x, x);
        pageSizes.back().y = std::max(pageSizes.back().y, y + r.h + kPadding);
    }

    for (const SDL_Point size : pageSizes) pages_.emplace_back(newSurface(size.x, size.y));
    for (size_t i = 0; i < paths.size(); ++i) {
        SDL_Surface* page = pages_[pageOf[i]].get();
        if (!page) continue;
        Bitmap canvas(rects[i].w, rects[i].h);
        draw(resources.sprite(paths[i]), scales[i], canvas);
        store(canvas, page, rects[i].x, rects[i].y);
        bleedEdges(page, rects[i]);
        entries_.emplace(paths[i], sdl::AtlasEntry{pageOf[i], rects[i]});
    }
}

SDL_Surface* Atlas::bakeOne(const engine::SpriteDef& def, float pixelsPerUnit) {
    const float scale = scaleFor(def, pixelsPerUnit);
    Bitmap canvas(std::min(pixelsFor(def.size.x, scale), maxSide_),
                  std::min(pixelsFor(def.size.y, scale), maxSide_));
    draw(def, scale, canvas);
    SDL_Surface* surface = newSurface(canvas.w, canvas.h);
    if (!surface) return nullptr;
    store(canvas, surface, 0, 0);
    bleedEdges(surface, {0, 0, canvas.w, canvas.h});
    return surface;
}

void Atlas::draw(const engine::SpriteDef& def, float scale, Bitmap& canvas) {
    for (const auto& layer : def.layers) {
        if (layer.size.x > 0.0f && layer.size.y > 0.0f) drawLayer(layer, scale, canvas);
    }
}

void Atlas::drawLayer(const engine::ArtLayer& layer, float scale, Bitmap& canvas) {
    using Kind = engine::ArtLayer::Kind;
    const Frame frame = frameOf(layer, scale, canvas);
    const Premul fill = premul(layer.color);
    const Premul line = premul(layer.outlineColor);
    const float outlinePx = std::max(0.0f, layer.outline * scale);
    const float hw = frame.hw, hh = frame.hh;
    switch (layer.kind) {
        case Kind::Rect:
            fillShape(
                canvas, frame, [&](float x, float y) { return roundBoxDistance(x, y, hw, hh, 0.0f); }, fill,
                line, outlinePx);
            break;
        case Kind::RoundRect: {
            const float r = std::clamp(layer.radius * scale, 0.0f, std::min(hw, hh));
            fillShape(
                canvas, frame, [&](float x, float y) { return roundBoxDistance(x, y, hw, hh, r); }, fill,
                line, outlinePx);
            break;
        }
        case Kind::Ellipse:
            fillShape(
                canvas, frame, [&](float x, float y) { return ellipseDistance(x, y, hw, hh); }, fill, line,
                outlinePx);
            break;
        case Kind::Triangle:
            fillShape(
                canvas, frame, [&](float x, float y) { return triangleDistance(x, y, hw, hh); }, fill, line,
                outlinePx);
            break;
        case Kind::Emoji: {
            const Mips& mips = emoji(layer.glyph);
            if (mips.levels.empty()) {
                const float r = std::min(hw, hh);
                const engine::Color c =
                    layer.color == engine::colors::white ? placeholderColor(layer.glyph) : layer.color;
                fillShape(
                    canvas, frame, [&](float x, float y) { return length(x, y) - r; }, premul(c), line, 0.0f);
                break;
            }
            const Bitmap& base = mips.levels.front();
            drawImage(canvas, frame, mips, std::min(hw * 2.0f / base.w, hh * 2.0f / base.h), layer.color);
            break;
        }
        case Kind::Text:
            drawText(layer, scale, canvas);
            break;
    }
}

void Atlas::drawText(const engine::ArtLayer& layer, float scale, Bitmap& canvas) {
    // Measure at a reference size, then render once at the size that fits the box.
    constexpr int kProbe = 48;
    const Frame frame = frameOf(layer, scale, canvas);
    const int outlinePx = static_cast<int>(std::lround(std::max(0.0f, layer.outline * scale)));
    SDL_Surface* probe = fonts_.renderText(layer.glyph, kProbe);
    if (!probe) return;
    const float boxW = std::max(1.0f, frame.hw * 2.0f - 2.0f * outlinePx);
    const float boxH = std::max(1.0f, frame.hh * 2.0f - 2.0f * outlinePx);
    const int size = std::max(1, static_cast<int>(kProbe * std::min(boxW / probe->w, boxH / probe->h)));
    SDL_FreeSurface(probe);

    SDL_Surface* body = fonts_.renderText(layer.glyph, size);
    SDL_Surface* ring = outlinePx > 0 ? fonts_.renderText(layer.glyph, size, true, outlinePx) : nullptr;
    const SDL_Surface* outer = ring ? ring : body;
    if (body) {
        const float fit = std::min({1.0f, frame.hw * 2.0f / outer->w, frame.hh * 2.0f / outer->h});
        if (ring) drawImage(canvas, frame, mipsOf(fromSurface(ring)), fit, layer.outlineColor);
        drawImage(canvas, frame, mipsOf(fromSurface(body)), fit, layer.color);
    }
    if (ring) SDL_FreeSurface(ring);
    if (body) SDL_FreeSurface(body);
}

const Mips& Atlas::emoji(const std::string& glyphs) {
    auto it = glyphs_.find(glyphs);
    if (it != glyphs_.end()) return *it->second;
    Bitmap base;
    if (SDL_Surface* surface = fonts_.renderEmoji(glyphs)) {
        base = trimmed(fromSurface(surface));
        SDL_FreeSurface(surface);
    }
    return *glyphs_.emplace(glyphs, std::make_unique<Mips>(mipsOf(std::move(base)))).first->second;
}

const sdl::AtlasEntry* Atlas::find(std::string_view path) const {
    auto it = entries_.find(path);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace bake
