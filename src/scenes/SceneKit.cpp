/*
 * Builds scene objects and picture recipes from plain values. The object builders create a named
 * object, attach its component and return a reference, so a caller can hang children on it or
 * adjust it further; button, panel and decor all start from image and change one aspect. The
 * recipe functions touch no world: they return layers and sprite definitions by value, which the
 * caller registers in the catalog under the names that the object builders are given as pictures.
 */
#include "scenes/SceneKit.h"

#include <algorithm>

#include "frontend/PanelShade.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace kit {

Object& camera(World& world, float aspect) {
    Object& o = world.create("Main Camera");
    o.addComponent<engine::Camera>().setAspect(aspect);
    return o;
}

Object& sprite(World& world, std::string name, std::string picture, Vec3 position, int order, Object* parent,
               Vec2 size) {
    Object& o = *world.create(std::move(name), parent);
    o.setLocalPosition(position);
    auto& s = o.addComponent<engine::SpriteRenderer>(std::move(picture), order);
    // One nonzero side is enough for the size to be applied, so give both sides or neither.
    if (size.x != 0 || size.y != 0) s.setSize(size);
    return o;
}

Object& image(World& world, std::string name, std::string picture, Vec3 position, Vec2 size, Object* parent) {
    Object& o = *world.create(std::move(name), parent);
    o.setLocalPosition(position);
    o.addComponent<engine::Image>(std::move(picture), size);
    return o;
}

Object& label(World& world, std::string name, std::string text, Vec3 position, float fontSize, Object* parent,
              Vec2 size, Color color) {
    Object& o = *world.create(std::move(name), parent);
    o.setLocalPosition(position);
    o.addComponent<engine::Text>(std::move(text), fontSize, size).setColor(color);
    return o;
}

Object& button(World& world, std::string name, std::string picture, Vec3 position, Vec2 size,
               engine::Component* owner, std::function<void()> onClick, Object* parent, std::string caption,
               float captionSize) {
    Object& o = image(world, std::move(name), std::move(picture), position, size, parent);
    auto& b = o.addComponent<engine::Button>();
    // Without an owner or a handler the button is still built but nothing is bound to its click,
    // which suits a button that is only shown.
    if (owner && onClick) b.bind(*owner, std::move(onClick));
    // The name was moved into the object above, so it is read back from there: "TextBackBtn" gets
    // the child "TextBackBtnLabel". The label becomes child 0 because it is made before the caller
    // can add children of its own.
    if (!caption.empty()) label(world, o.name() + "Label", std::move(caption), {0, 0, 0}, captionSize, &o, size,
                                {1, 1, 1, 1});
    return o;
}

Object& panel(World& world, std::string name, std::string picture, Vec3 position, Vec2 size, Object* parent,
              bool hidden) {
    Object& o = image(world, std::move(name), std::move(picture), position, size, parent);
    o.setActive(!hidden);
    return o;
}

Object& decor(World& world, std::string name, std::string picture, Vec3 position, Vec2 size, Object* parent) {
    Object& o = image(world, std::move(name), std::move(picture), position, size, parent);
    o.getComponent<engine::Image>()->setRaycastTarget(false);
    return o;
}

// The holder has no panel until beneath() sets one, so the two calls belong together. The card is
// created after the fill so that it lies over it.
Object& shade(World& world, const std::string& name, Vec3 cardAt, Vec2 card, const std::string& cardPicture) {
    Object& holder = world.create(name);
    holder.addComponent<PanelShade>();
    // Covers the whole screen at the default aspect: the camera is 10 units high, and 10 * 16 / 9
    // is about 17.78 wide.
    decor(world, name + "Fill", "UI/Shade", {0, 0, 0}, {17.8f, 10.0f}, &holder);
    if (!cardPicture.empty()) decor(world, name + "Card", cardPicture, cardAt, card, &holder);
    return holder;
}

// The shade must already carry a PanelShade, as those from shade() do. Only the panel's address is
// stored. Returning the shade lets a call be chained on it, for instance to give it a voice.
Object& beneath(Object& shade, Object& panel) {
    shade.getComponent<PanelShade>()->panel = &panel;
    return shade;
}

// A missing object, an object without a Text and a label with no text all give the same empty
// string, so callers cannot tell them apart.
std::string labelText(World& world, std::string_view name) {
    Object* o = world.findAny(name);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string();
}

Object& sound(World& world, std::string name, std::string clip, Object* parent, float volume) {
    Object& o = *world.create(std::move(name), parent);
    o.addComponent<engine::AudioSource>(std::move(clip), volume);
    return o;
}

engine::ArtLayer emojiLayer(std::string glyph, Vec2 size, Vec2 offset) {
    engine::ArtLayer l;
    l.kind = engine::ArtLayer::Kind::Emoji;
    l.glyph = std::move(glyph);
    l.size = size;
    l.offset = offset;
    return l;
}

engine::ArtLayer shapeLayer(engine::ArtLayer::Kind kind, Color color, Vec2 size, Vec2 offset, float outline,
                            Color outlineColor) {
    engine::ArtLayer l;
    l.kind = kind;
    l.color = color;
    l.size = size;
    l.offset = offset;
    l.outline = outline;
    l.outlineColor = outlineColor;
    // Corners follow the shorter side, so a 2.2 by 1.3 tile gets a radius of 0.234 and a long thin
    // bar stays within its height.
    l.radius = 0.18f * std::min(size.x, size.y);
    return l;
}

engine::ArtLayer textLayer(std::string text, Color color, Vec2 size, Vec2 offset) {
    engine::ArtLayer l;
    l.kind = engine::ArtLayer::Kind::Text;
    l.glyph = std::move(text);
    l.color = color;
    l.size = size;
    l.offset = offset;
    return l;
}

engine::SpriteDef emoji(std::string glyph, float size) {
    return {{size, size}, {emojiLayer(std::move(glyph), {size, size})}};
}

// Each sprite is stored under the name ParticleSystem::picture gives for its glyph. A glyph added
// to bursts must be added to this list too, or it gets no picture here.
void addBurstArt(engine::Resources& art) {
    for (const char* glyph : {bursts::rainbow, bursts::heart})
        art.addSprite(engine::ParticleSystem::picture(glyph), emoji(glyph));
}

engine::SpriteDef tile(Color color, Vec2 size, std::string glyph, float glyphScale) {
    engine::SpriteDef def{size, {shapeLayer(engine::ArtLayer::Kind::RoundRect, color, size, {}, 0.04f)}};
    if (!glyph.empty()) {
        // The glyph is square and scaled from the shorter side, so it fits both ways: a 2.0 by 1.5
        // tile at 0.8 gets a 1.2 unit glyph.
        const float g = std::min(size.x, size.y) * glyphScale;
        def.layers.push_back(emojiLayer(std::move(glyph), {g, g}));
    }
    return def;
}

engine::SpriteDef captionTile(Color color, Vec2 size, std::string caption, Color textColor) {
    engine::SpriteDef def = tile(color, size);
    // The text box is smaller than the face to leave a margin: a 2.0 by 1.0 tile leaves 1.7 by 0.6
    // for the caption.
    def.layers.push_back(textLayer(std::move(caption), textColor, {size.x * 0.85f, size.y * 0.6f}));
    return def;
}

}  // namespace kit
