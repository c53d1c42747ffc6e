// Atlas: bakes every picture of the resource catalog (emoji glyphs, shapes, text in layers) into a
// few RGBA pages, packed in shelves. The bake writes the pages out; the game loads them as files.
//
// Pictures are drawn at `pixelsPerUnit`, lowered per picture so no side exceeds `maxSidePixels`.
// World y points up: a layer offset of +y is drawn above the picture's centre. Pages hold straight
// (not premultiplied) alpha, so SDL_BLENDMODE_BLEND and the texture colour/alpha mods apply as is.
#pragma once

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Resources.h"
#include "sdl/AtlasEntry.h"

namespace sdl {
class FontSet;
}  // namespace sdl

namespace bake {

// The atlas's software rasteriser works on these; they live in Atlas.cpp.
namespace raster {
struct Bitmap;
struct Mips;
}  // namespace raster

class Atlas {
public:
    /// `fonts` must outlive the atlas. Pages are at most `pageWidth` x `pageHeight` pixels, each cut
    /// to what its pictures reach: 2048 suits every renderer the game targets, and short pages
    /// decode side by side when the game starts.
    explicit Atlas(sdl::FontSet& fonts, float pixelsPerUnit = 96.0f, int maxSidePixels = 512, int pageWidth = 2048,
                   int pageHeight = 768);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    /// Draws every picture of `resources` into fresh pages; earlier pages are dropped. The pictures
    /// of each of `groups` in turn, those not in an earlier one, get pages of their own, so what
    /// one scene draws lies on few pages; the pictures in no group come last.
    void bake(const engine::Resources& resources, const std::vector<std::set<std::string>>& groups = {});
    /// One picture in its own RGBA32 surface (at most maxSidePixels a side); the caller frees it.
    SDL_Surface* bakeOne(const engine::SpriteDef& def, float pixelsPerUnit);

    /// The baked picture at `path`, or nullptr for a path the catalog did not have.
    const sdl::AtlasEntry* find(std::string_view path) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }
    /// The baked pixels of one page (RGBA32), or nullptr for an index past the last page.
    const SDL_Surface* page(int index) const {
        return index >= 0 && index < pageCount() ? pages_[index].get() : nullptr;
    }

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    float scaleFor(const engine::SpriteDef& def, float pixelsPerUnit) const;
    void draw(const engine::SpriteDef& def, float scale, raster::Bitmap& canvas);
    void drawLayer(const engine::ArtLayer& layer, float scale, raster::Bitmap& canvas);
    void drawText(const engine::ArtLayer& layer, float scale, raster::Bitmap& canvas);
    /// The render of `glyphs` with its halvings, made on first use: pictures repeat glyphs a lot.
    const raster::Mips& emoji(const std::string& glyphs);

    sdl::FontSet& fonts_;
    float pixelsPerUnit_;
    int maxSide_;
    int pageWidth_;
    int pageHeight_;
    std::vector<std::unique_ptr<SDL_Surface, SurfaceFree>> pages_;
    std::unordered_map<std::string, sdl::AtlasEntry, PathHash, std::equal_to<>> entries_;
    std::unordered_map<std::string, std::unique_ptr<raster::Mips>> glyphs_;
};

}  // namespace bake
