// Renderer: draws what the world holds (sprites in sorting order, then UI in tree order, then
// particle bursts) through one SDL_Renderer, at the main camera's aspect ratio,
// with the scene's background bands carried on into the margins that aspect leaves.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace sdl {

class AssetPack;
class FontSet;

class Renderer {
public:
    using LogFn = std::function<void(const std::string&)>;

    /// Draws pictures from the pages of `assets`, loading each for `renderer` when a frame first
    /// draws from it; `log` (stderr when empty) hears of a page that does not load.
    Renderer(SDL_Renderer* renderer, AssetPack& assets, FontSet& fonts, LogFn log = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame of `world` into the renderer's current target of `outputSize` pixels.
    void draw(const engine::World& world, engine::Vec2 outputSize);

private:
    /// Forgets label textures unused for a while, so labels that keep changing do not pile up.
    void trimTextCache();
    /// Loads the pages the pictures of this frame lie on, those not loaded yet, in one go.
    void loadPagesFor(const engine::World& world);
    struct Frame;
    void drawObject(const Frame& f, const engine::Object& o);
    /// A background band that reaches the camera's edges goes on into the margins beyond them.
    /// Leaves the clip at what the picture itself may cover, up to where its band takes over.
    void continueIntoMargins(const Frame& f, const std::string& path, SDL_FRect dst, engine::Color color);
    void drawSprite(const Frame& f, const engine::Object& o);
    void drawImage(const Frame& f, const engine::Object& o);
    void drawText(const Frame& f, const engine::Object& o);
    void drawParticles(const Frame& f, const engine::Object& o);
    void drawPicture(const std::string& path, SDL_FRect dst, engine::Color color, float fill, int fillMethod);
    SDL_Texture* textTexture(const std::string& text, int pointSize, bool bold, int& w, int& h);

    SDL_Renderer* renderer_;
    AssetPack& assets_;
    FontSet& fonts_;
    LogFn log_;
    std::vector<int> wanted_;  ///< pages this frame draws from and that are not loaded yet
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Cached> texts_;
    std::uint64_t frame_ = 0;
};

}  // namespace sdl
