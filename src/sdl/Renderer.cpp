/*
 * Draws a world's draw list through SDL: it first loads the atlas pages the visible pictures need,
 * clears the output, then sends each object to the sprite, image, text and particle drawing in
 * turn. A Frame carries the camera mapping and the view rectangle through these calls. Atlas
 * textures are shared and tinted just before each copy, so no draw may count on the tint left by
 * the one before. The clip rectangle is shared state as well: it normally equals the view, and
 * whatever narrows it has to be followed by a reset. Rendered labels are kept in a cache stamped
 * with the frame counter.
 */
#include "sdl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "sdl/AssetPack.h"
#include "sdl/FontSet.h"

namespace sdl {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The mapping for one draw() call. With a null camera, bounds are taken as output pixels already.
struct Renderer::Frame {
    const engine::Camera* camera;
    Vec2 output;
    float pixelsPerUnit;
    SDL_Rect view;  ///< the pixels the camera's picture lands on; the rest are margins

    SDL_FRect rect(engine::Bounds b) const {
        if (!camera) return {b.min.x, b.min.y, b.max.x - b.min.x, b.max.y - b.min.y};
        // World y points up and screen y down, so the top left corner comes from min x and max y.
        // Bounds with swapped corners give a negative width or height, which drawPicture() turns
        // into a flip.
        const Vec2 tl = camera->worldToScreen({b.min.x, b.max.y, 0}, output);
        const Vec2 br = camera->worldToScreen({b.max.x, b.min.y, 0}, output);
        return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    }
};

namespace {
// Adding 0.5 rounds to the nearest step: 0.5 becomes 128. Values outside 0 to 1 are clamped first,
// since converting them to a byte would not be meaningful.
Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

/// A button that cannot be pressed, and everything on it, is drawn greyed and half see-through.
Color dimmedIfLocked(const engine::Object& o, Color c) {
    // The walk starts at the object itself and goes up, so a label or icon under a locked button
    // dims with it. The first locked button ends the walk, so nested ones do not dim twice: opaque
    // white becomes 0.7 grey at alpha 0.5.
    for (const engine::Object* p = &o; p; p = p->parent())
        if (const auto* b = p->getComponent<engine::Button>(); b && (!b->enabled() || !b->interactable()))
            return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a * 0.5f};
    return c;
}

// True for the root itself as well as for everything below it.
bool within(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, AssetPack& assets, FontSet& fonts, LogFn log)
    : renderer_(renderer), assets_(assets), fonts_(fonts), log_(std::move(log)) {
    if (!log_) log_ = [](const std::string& line) { std::cerr << line << '\n'; };
}

Renderer::~Renderer() {
    // The cache owns its textures, and they must go while the SDL renderer that made them still
    // exists. Page textures are left to the asset pack.
    for (auto& [k, c] : texts_) SDL_DestroyTexture(c.texture);
}

void Renderer::trimTextCache() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Runs every 600 frames: at frame 600 a label last used at frame 470 goes, while one last
        // used at 490 stays until the next pass.
        if (frame_ - it->second.lastUsed > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Collects the missing pages of enabled sprites, images and particle glyphs, each page once, and
// loads them in one call. Once allPagesTried() holds, the scan over the draw list is skipped.
void Renderer::loadPagesFor(const engine::World& world) {
    wanted_.clear();
    if (assets_.allPagesTried()) return;
    const auto want = [this](const std::string& path) {
        // Paths that are empty or not in the catalog ask for nothing; the drawing code deals with
        // them later.
        const AtlasEntry* entry = path.empty() ? nullptr : assets_.find(path);
        if (entry && !assets_.texture(entry->page) &&
            std::find(wanted_.begin(), wanted_.end(), entry->page) == wanted_.end())
            wanted_.push_back(entry->page);
    };
    for (const engine::Object* o : world.drawList()) {
        if (const auto* s = o->getComponent<engine::SpriteRenderer>(); s && s->enabled()) want(s->sprite());
        if (const auto* i = o->getComponent<engine::Image>(); i && i->enabled()) want(i->sprite());
        if (const auto* p = o->getComponent<engine::ParticleSystem>(); p && p->enabled())
            want(engine::ParticleSystem::picture(p->glyph()));
    }
    if (std::string error; !wanted_.empty() && !assets_.loadPages(renderer_, wanted_, error))
        log_("pictures: " + error);
}

void Renderer::draw(const engine::World& world, Vec2 output) {
    // Counted before anything is drawn, so labels used in this call are stamped with the current
    // number.
    ++frame_;
    loadPagesFor(world);
    const engine::Camera* camera = world.mainCamera();
    const Color bg = camera ? camera->background() : Color{0.1f, 0.08f, 0.11f, 1};
    SDL_SetRenderDrawColor(renderer_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
    SDL_RenderClear(renderer_);
    // Without a camera the output counts as 10 units high, which only sizes text: 1080 pixels give
    // 108 pixels per unit.
    Frame f{camera, output, output.y / 10.0f,
            {0, 0, static_cast<int>(std::ceil(output.x)), static_cast<int>(std::ceil(output.y))}};
    if (camera) {
        const engine::Viewport v = camera->viewport(output);
        // The orthographic size is half the visible height: a viewport 1000 pixels high at size 5
        // gives 100 pixels per unit.
        f.pixelsPerUnit = v.h / (2.0f * camera->orthographicSize());
        f.view = {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(std::ceil(v.w)),
                  static_cast<int>(std::ceil(v.h))};
    }
    // Set after the clear, so the margins have the background colour before drawing is limited to
    // the view.
    SDL_RenderSetClipRect(renderer_, &f.view);
    // What the pointer holds is drawn over everything else, whatever its sorting order.
    const engine::Object* held = world.heldObject();
    std::vector<const engine::Object*> onTop;
    for (const engine::Object* o : world.drawList()) {
        if (held && within(*o, *held))
            onTop.push_back(o);
        else
            drawObject(f, *o);
    }
    // The held object and its children keep their draw list order among themselves.
    for (const engine::Object* o : onTop) drawObject(f, *o);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 600 == 0) trimTextCache();
}

// An object may carry several of these components; its picture goes down before its text, and
// particles come last.
void Renderer::drawObject(const Frame& f, const engine::Object& o) {
    if (o.getComponent<engine::SpriteRenderer>()) drawSprite(f, o);
    if (o.getComponent<engine::Image>()) drawImage(f, o);
    if (o.getComponent<engine::Text>()) drawText(f, o);
    if (o.getComponent<engine::ParticleSystem>()) drawParticles(f, o);
}

// Fills the margins outside the camera's view by carrying a full-width or full-height picture on
// past its edges. When it does so, it leaves the clip narrowed to the part the picture itself may
// cover, so the caller must draw that picture next and then reset the clip to the view.
void Renderer::continueIntoMargins(const Frame& f, const std::string& path, SDL_FRect dst, Color color) {
    const SDL_Rect& v = f.view;
    const float right = dst.x + dst.w, bottom = dst.y + dst.h;
    // One pixel of slack absorbs the rounding of the view to whole pixels.
    const bool reachesLeft = dst.x <= v.x + 1, reachesRight = right >= v.x + v.w - 1;
    const bool reachesTop = dst.y <= v.y + 1, reachesBottom = bottom >= v.y + v.h - 1;
    // Only a band across the whole picture is background; it goes on past each edge it reaches.
    if (!(reachesLeft && reachesRight) && !(reachesTop && reachesBottom)) return;
    const AtlasEntry* entry = assets_.find(path);
    SDL_Texture* texture = entry ? assets_.texture(entry->page) : nullptr;
    if (!texture || color.a <= 0.0f) return;
    tint(texture, color);
    const SDL_Rect& src = entry->rect;
    // Edge texels are anti-aliased: the band goes on from two texels in, at the pixel `cut`.
    const int inX = src.w > 4 ? 2 : 0, inY = src.h > 4 ? 2 : 0;
    // The cut lies at the far side of the sampled texel: 100 texels drawn 400 pixels wide, with
    // inX at 2, put it 12 pixels in from the edge.
    const float rimX = static_cast<float>(inX + 1) * dst.w / static_cast<float>(src.w);
    const float rimY = static_cast<float>(inY + 1) * dst.h / static_cast<float>(src.h);
    const int w = static_cast<int>(std::ceil(f.output.x)), h = static_cast<int>(std::ceil(f.output.y));
    const auto at = [](float x) { return static_cast<int>(std::lround(x)); };
    const int cutL = at(dst.x + rimX), cutR = at(right - rimX), cutT = at(dst.y + rimY), cutB = at(bottom - rimY);
    const int top = at(dst.y), height = at(bottom) - top, left = at(dst.x), width = at(right) - left;
    // One row for each side, in the order left, right, top, bottom; the indices used for the final
    // clip depend on it. Take a view starting at x 100 and a picture starting at x 40 with a rim
    // of 12: the cut is at 52, the picture shows from 52 to 100 in the left margin, and its edge
    // column is stretched over 0 to 52.
    const struct {
        bool reaches;
        SDL_Rect margin, own, edge, beyond;  ///< own: where the picture itself shows; beyond: its edge stretched
    } sides[] = {
        {reachesLeft, {0, 0, v.x, h}, {cutL, 0, w, h}, {src.x + inX, src.y, 1, src.h}, {0, top, cutL, height}},
        {reachesRight, {v.x + v.w, 0, w - v.x - v.w, h}, {0, 0, cutR, h}, {src.x + src.w - 1 - inX, src.y, 1, src.h},
         {cutR, top, w - cutR, height}},
        {reachesTop, {0, 0, w, v.y}, {0, cutT, w, h}, {src.x, src.y + inY, src.w, 1}, {left, 0, width, cutT}},
        {reachesBottom, {0, v.y + v.h, w, h - v.y - v.h}, {0, 0, w, cutB}, {src.x, src.y + src.h - 1 - inY, src.w, 1},
         {left, cutB, width, h - cutB}},
    };
    const auto goesOn = [](const auto& side) { return side.reaches && side.margin.w > 0 && side.margin.h > 0; };
    for (const auto& side : sides) {
        if (!goesOn(side)) continue;
        SDL_Rect clip;
        // No overlap means the picture ends before the margin starts, and the stretched edge alone
        // fills it.
        if (SDL_IntersectRect(&side.margin, &side.own, &clip)) {
            SDL_RenderSetClipRect(renderer_, &clip);
            SDL_RenderCopyF(renderer_, texture, &src, &dst);
        }
        // From the cut on, inside the view too.
        SDL_Rect reach;
        SDL_UnionRect(&side.margin, &side.beyond, &reach);
        SDL_RenderSetClipRect(renderer_, &reach);
        // A picture that already runs past the output's edge has its cut outside, which leaves no
        // width or height to stretch over.
        if (side.beyond.w > 0 && side.beyond.h > 0) SDL_RenderCopy(renderer_, texture, &side.edge, &side.beyond);
    }
    // The picture itself stops at the cut of each side that goes on: its soft rim there would show
    // as a line along the view's edge, and a see-through picture must not lie over its own band.
    const int ownL = goesOn(sides[0]) ? std::max(v.x, cutL) : v.x;
    const int ownR = goesOn(sides[1]) ? std::min(v.x + v.w, cutR) : v.x + v.w;
    const int ownT = goesOn(sides[2]) ? std::max(v.y, cutT) : v.y;
    const int ownB = goesOn(sides[3]) ? std::min(v.y + v.h, cutB) : v.y + v.h;
    // The clamp to zero keeps the size from going negative when the cuts of opposite sides cross
    // in a very small picture.
    const SDL_Rect own{ownL, ownT, std::max(0, ownR - ownL), std::max(0, ownB - ownT)};
    SDL_RenderSetClipRect(renderer_, &own);
}

// Draws one atlas picture into a rectangle, tinted and optionally only partly filled. A negative
// width or height means mirrored, and a zero one draws nothing.
void Renderer::drawPicture(const std::string& path, SDL_FRect dst, Color color, float fill, int fillMethod) {
    if (color.a <= 0.0f || dst.w == 0 || dst.h == 0) return;
    const AtlasEntry* entry = assets_.find(path);
    SDL_Texture* texture = entry ? assets_.texture(entry->page) : nullptr;
    // A known picture whose page has no texture ends up here too.
    if (!texture) {
        // A picture the catalog does not know: a soft placeholder, so the layout stays readable.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, byte(color.r * 0.8f), byte(color.g * 0.8f), byte(color.b * 0.8f),
                               byte(color.a * 0.6f));
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SDL_Rect src = entry->rect;
    bool flipX = dst.w < 0, flipY = dst.h < 0;
    // SDL gets a positive rectangle over the same area, and the mirroring is passed on as a flag.
    if (flipX) {
        dst.x += dst.w;
        dst.w = -dst.w;
    }
    if (flipY) {
        dst.y += dst.h;
        dst.h = -dst.h;
    }
    // Source and target shrink together, so the visible part is cut off, not squeezed. Horizontal
    // keeps the left share; other methods except None keep the bottom one: a picture 100 texels
    // high at fill 0.25 skips the top 75 and starts three quarters down the target.
    if (fill < 1.0f) {
        fill = std::max(fill, 0.0f);
        if (fillMethod == static_cast<int>(engine::Image::Fill::Horizontal)) {
            src.w = static_cast<int>(std::round(src.w * fill));
            dst.w *= fill;
        } else if (fillMethod != static_cast<int>(engine::Image::Fill::None)) {
            const int cut = src.h - static_cast<int>(std::round(src.h * fill));
            src.y += cut;
            src.h -= cut;
            dst.y += dst.h * (1.0f - fill);
            dst.h *= fill;
        }
        // A small fill can round to no texels at all.
        if (src.w <= 0 || src.h <= 0) return;
    }
    tint(texture, color);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::drawSprite(const Frame& f, const engine::Object& o) {
    const auto* s = o.getComponent<engine::SpriteRenderer>();
    if (!s->enabled() || s->sprite().empty()) return;
    const SDL_FRect dst = f.rect(s->bounds());
    continueIntoMargins(f, s->sprite(), dst, s->color());
    drawPicture(s->sprite(), dst, s->color(), 1.0f, 0);
    // Undoes the narrower clip that continueIntoMargins() may have left, or the next object would
    // be cut off.
    SDL_RenderSetClipRect(renderer_, &f.view);
}

void Renderer::drawImage(const Frame& f, const engine::Object& o) {
    const auto* i = o.getComponent<engine::Image>();
    if (!i->enabled() || i->sprite().empty()) return;
    const float fill = i->fillMethod() == engine::Image::Fill::None ? 1.0f : i->fillAmount();
    const SDL_FRect dst = f.rect(i->bounds());
    // The margins and the picture share this colour, so a locked button's background dims evenly
    // across both.
    const Color color = dimmedIfLocked(o, i->color());
    // A partly filled picture does not cover its whole rectangle, so its edges are not carried on.
    if (fill >= 1.0f) continueIntoMargins(f, i->sprite(), dst, color);
    drawPicture(i->sprite(), dst, color, fill, static_cast<int>(i->fillMethod()));
    SDL_RenderSetClipRect(renderer_, &f.view);
}

// Returns the label's texture, rendering it on first use; the cache keeps ownership, so callers
// must not destroy it. Colour is not part of the key because the text is rendered white and tinted
// at each draw.
SDL_Texture* Renderer::textTexture(const std::string& text, int pointSize, bool bold, int& w, int& h) {
    // Size, then style, then text: "24bHello". The letter after the digits keeps a text that
    // begins with a digit from being mistaken for part of the size.
    const std::string key = std::to_string(pointSize) + (bold ? "b" : "r") + text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        // The stroke grows with the text: 28 points give 2 pixels, and small sizes still get 1.
        SDL_Surface* surface = fonts_.renderText(text, pointSize, bold, std::max(1, pointSize / 14));
        // A failed render is cached too, as a null texture of size 0, so it is not tried again
        // every frame.
        Cached c;
        if (surface) {
            c.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            c.w = surface->w;
            c.h = surface->h;
            SDL_FreeSurface(surface);
        }
        it = texts_.emplace(key, c).first;
    }
    it->second.lastUsed = frame_;
    w = it->second.w;
    h = it->second.h;
    return it->second.texture;
}

void Renderer::drawText(const Frame& f, const engine::Object& o) {
    const auto* t = o.getComponent<engine::Text>();
    if (!t->enabled() || t->text().empty() || t->color().a <= 0.0f) return;
    const SDL_FRect box = f.rect(t->bounds());
    // Text is rendered at its size on screen: 0.3 units at 100 pixels per unit and scale 1 give
    // 30. The clamp keeps tiny labels renderable and bounds the size of the textures.
    const int pointSize = std::clamp(static_cast<int>(t->fontSize() * f.pixelsPerUnit * std::abs(o.lossyScale().y)), 6, 160);
    int w = 0, h = 0;
    SDL_Texture* texture = textTexture(t->text(), pointSize, t->bold(), w, h);
    if (!texture || w == 0 || h == 0) return;
    // Shrink to fit the label's box, never grow.
    const float k = std::min({1.0f, box.w / static_cast<float>(w), box.h / static_cast<float>(h)});
    const float dw = static_cast<float>(w) * k, dh = static_cast<float>(h) * k;
    float x = box.x + (box.w - dw) * 0.5f;
    if (t->align() == engine::Text::Align::Left) x = box.x;
    if (t->align() == engine::Text::Align::Right) x = box.x + box.w - dw;
    const SDL_FRect dst{x, box.y + (box.h - dh) * 0.5f, dw, dh};
    tint(texture, dimmedIfLocked(o, t->color()));
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

// Keeps no state for single particles: each frame replays the same random sequence from the
// burst's seed and works out every position from the age alone.
void Renderer::drawParticles(const Frame& f, const engine::Object& o) {
    const auto* p = o.getComponent<engine::ParticleSystem>();
    if (!p->enabled() || !p->playing()) return;
    // Each particle is the glyph's picture, baked into the atlas like every other picture.
    const AtlasEntry* entry = assets_.find(engine::ParticleSystem::picture(p->glyph()));
    SDL_Texture* texture = entry ? assets_.texture(entry->page) : nullptr;
    if (!texture) return;
    const float age = p->age();
    // The lower limit avoids a division by zero in the fade.
    const float life = std::max(p->lifetime(), 0.01f);
    const Vec3 origin = o.position();
    // A burst: each particle flies out on its own seeded path and fades.
    std::uint32_t state = p->burstSeed() | 1u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 10000) / 10000.0f;
    };
    for (int i = 0; i < p->count(); ++i) {
        // The draws must stay in this order and number for each particle, or the paths would
        // change. They give a full circle of directions, speeds from 2 to 6 and sizes from 0.35 to
        // 0.7 units.
        const float angle = next() * 6.2831853f;
        const float speed = 2.0f + next() * 4.0f;
        const float size = 0.35f + next() * 0.35f;
        // Straight flight plus a fall that grows with the square of the age: at angle 0, speed 3
        // and age 0.5 a particle is 1.5 units to the right and 0.5 down.
        const Vec3 at{origin.x + std::cos(angle) * speed * age, origin.y + std::sin(angle) * speed * age - 2.0f * age * age, 0};
        const engine::Bounds b{{at.x - size * 0.5f, at.y - size * 0.5f}, {at.x + size * 0.5f, at.y + size * 0.5f}};
        const SDL_FRect dst = f.rect(b);
        // Fades evenly from opaque to clear; past the lifetime the value turns negative and byte()
        // holds it at 0.
        tint(texture, {1, 1, 1, 1.0f - age / life});
        SDL_RenderCopyF(renderer_, texture, &entry->rect, &dst);
    }
}

}  // namespace sdl
