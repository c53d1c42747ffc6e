// SceneKit: small builders that scene content is written with, so a scene reads as a list of
// named objects: sprites, UI images, labels, buttons, panels, sounds, the camera. Also the
// picture recipes that the art catalog is written with.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Resources.h"

namespace engine {
class Component;
class Object;
class World;
}  // namespace engine

namespace kit {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;

/// The main camera: orthographic, 10 units high, at the origin.
Object& camera(World& world, float aspect = 16.0f / 9.0f);
/// A sprite object. Its drawn size is the picture's natural size unless `size` is given.
Object& sprite(World& world, std::string name, std::string picture, Vec3 position, int order = 0,
               Object* parent = nullptr, Vec2 size = {});
/// A UI image (drawn above sprites, takes pointer input unless told otherwise).
Object& image(World& world, std::string name, std::string picture, Vec3 position, Vec2 size,
              Object* parent = nullptr);
/// A UI label.
Object& label(World& world, std::string name, std::string text, Vec3 position, float fontSize,
              Object* parent = nullptr, Vec2 size = {4, 0.8f}, Color color = {0.25f, 0.16f, 0.08f, 1});
/// A UI button: an image with a Button whose click calls `onClick` of `owner`, and an optional
/// label as its child 0.
Object& button(World& world, std::string name, std::string picture, Vec3 position, Vec2 size,
               engine::Component* owner, std::function<void()> onClick, Object* parent = nullptr,
               std::string caption = "", float captionSize = 0.45f);
/// A full panel: a UI image that shields what lies beneath. Inactive when `hidden`.
Object& panel(World& world, std::string name, std::string picture, Vec3 position, Vec2 size,
              Object* parent = nullptr, bool hidden = true);
/// A UI picture that only decorates: presses go through it.
Object& decor(World& world, std::string name, std::string picture, Vec3 position, Vec2 size,
              Object* parent = nullptr);
/// What shows beneath a panel while it is up: a shade over the whole screen and, where the panel
/// does not draw its own, a card of `cardPicture` in the middle. Built before its panel, so it is
/// drawn under it; it takes no presses, so what the panel lets through still works.
Object& shade(World& world, const std::string& name, Vec3 cardAt = {}, Vec2 card = {},
              const std::string& cardPicture = "");
/// Ties a shade to the panel it lies beneath; returns the shade.
Object& beneath(Object& shade, Object& panel);
/// The text of the label `name`, active or not; empty when there is none.
std::string labelText(World& world, std::string_view name);
/// An object with an audio source playing `clip`.
Object& sound(World& world, std::string name, std::string clip, Object* parent = nullptr, float volume = 1.0f);

// --- Picture recipes (for the art catalog) ------------------------------------------------

engine::ArtLayer emojiLayer(std::string glyph, Vec2 size, Vec2 offset = {});
engine::ArtLayer shapeLayer(engine::ArtLayer::Kind kind, Color color, Vec2 size, Vec2 offset = {},
                            float outline = 0.0f, Color outlineColor = {0.3f, 0.2f, 0.1f, 1});
engine::ArtLayer textLayer(std::string text, Color color, Vec2 size, Vec2 offset = {});
/// One emoji filling a square picture of `size` units.
engine::SpriteDef emoji(std::string glyph, float size = 1.0f);
/// The glyphs the game's particle bursts fly.
namespace bursts {
inline constexpr char rainbow[] = "\U0001F308";
inline constexpr char heart[] = "\U0001F496";
}  // namespace bursts
/// Adds the picture of every burst's glyph to the catalog (the front end draws particles with them).
void addBurstArt(engine::Resources& art);
/// A rounded tile of `color` with an optional emoji on it.
engine::SpriteDef tile(Color color, Vec2 size, std::string glyph = "", float glyphScale = 0.8f);
/// A rounded button face with a caption drawn into the picture.
engine::SpriteDef captionTile(Color color, Vec2 size, std::string caption, Color textColor = {1, 1, 1, 1});

namespace palette {
inline constexpr Color cream{1.0f, 0.96f, 0.86f, 1};
inline constexpr Color wood{0.72f, 0.48f, 0.28f, 1};
inline constexpr Color darkWood{0.5f, 0.31f, 0.17f, 1};
inline constexpr Color leaf{0.36f, 0.72f, 0.33f, 1};
inline constexpr Color tomato{0.92f, 0.33f, 0.26f, 1};
inline constexpr Color sky{0.45f, 0.74f, 0.95f, 1};
inline constexpr Color sun{1.0f, 0.8f, 0.25f, 1};
inline constexpr Color berry{0.72f, 0.36f, 0.78f, 1};
inline constexpr Color ink{0.25f, 0.16f, 0.08f, 1};
inline constexpr Color shade{0, 0, 0, 0.45f};
}  // namespace palette

}  // namespace kit
