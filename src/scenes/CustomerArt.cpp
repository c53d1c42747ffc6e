// The pictures and sounds of the restaurant's customers, coins, candies and the counter's lively
// pieces: emoji faces over simple body shapes, drawn by the desktop from the colour emoji font.
#include <array>
#include <string>

#include "platform/World.h"
#include "scenes/RestaurantTemplates.h"
#include "scenes/SceneKit.h"

namespace {

using engine::ArtLayer;
using engine::Color;
using engine::SoundDef;
using engine::SpriteDef;
using engine::Vec2;
namespace palette = kit::palette;

// The parts' places are the templates' (restaurant::kFaceAt, kBarAt, kBarSize).
using restaurant::kBarAt;
using restaurant::kBarSize;
using restaurant::kFaceAt;
constexpr Vec2 kCustomerSize{1.9f, 2.6f};
constexpr Vec2 kFaceSize{1.35f, 1.35f};
constexpr Vec2 kBubbleSize{1.75f, 1.65f};

constexpr Color kSkin{1.0f, 0.84f, 0.68f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kFlushed{1.0f, 0.55f, 0.5f, 1};  // an animal face gone red with impatience
constexpr Color kBarGreen{0.3f, 0.8f, 0.3f, 1};

/// The look of each of restaurant::kCharacters, in the same order.
struct Character {
    const char* face;
    const char* crossFace;  ///< its own impatient face, or nullptr: the usual one, flushed and steaming
    Color shirt;
    const char* uneasyFace = nullptr;   ///< its own uneasy face, or nullptr: the usual one, sweating
    const char* worriedFace = nullptr;  ///< its own worried face, or nullptr: the usual one, pale and sweating
};

constexpr std::array<Character, restaurant::kCharacters.size()> kLooks{{
    {"😊", "😠", palette::sun, "😕", "😟"},
    {"🐻", nullptr, palette::sky},
    {"🐱", "😾", palette::berry, nullptr, "🙀"},
    {"🐸", nullptr, palette::tomato},
    {"🐼", nullptr, palette::leaf},
}};

constexpr Color kPale{0.78f, 0.86f, 1.0f, 1};  // an animal face gone pale with worry

Color darker(Color c) {
    return {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
}

/// The whole character as it stands behind the belt: shirt, arms and hands, its usual face on
/// top. Nothing is drawn in the picture's lowest 0.3, which would lie over the belt.
SpriteDef body(const Character& c) {
    SpriteDef def{kCustomerSize, {}};
    for (float side : {-1.0f, 1.0f}) {
        def.layers.push_back(
            kit::shapeLayer(ArtLayer::Kind::Ellipse, darker(c.shirt), {0.42f, 0.9f}, {0.7f * side, -0.45f}));
        def.layers.push_back(
            kit::shapeLayer(ArtLayer::Kind::Ellipse, kSkin, {0.3f, 0.3f}, {0.74f * side, -0.84f}));
    }
    def.layers.push_back(
        kit::shapeLayer(ArtLayer::Kind::RoundRect, c.shirt, {1.25f, 1.2f}, {0, -0.38f}, 0.04f));
    def.layers.push_back(kit::shapeLayer(ArtLayer::Kind::Triangle, kWhite, {0.4f, 0.3f}, {0, 0.08f}));
    def.layers.back().rotation = 180.0f;  // a collar pointing down
    def.layers.push_back(kit::emojiLayer(c.face, kFaceSize, kFaceAt));
    return def;
}

SpriteDef face(const char* glyph) {
    return kit::emoji(glyph, kFaceSize.x);
}

/// The impatient look: plainly not the usual face, even at a glance across the counter.
SpriteDef crossFace(const Character& c) {
    if (c.crossFace) return face(c.crossFace);
    SpriteDef def = face(c.face);
    def.layers[0].color = kFlushed;
    def.layers.push_back(kit::emojiLayer("💢", {0.5f, 0.5f}, {0.42f, 0.42f}));
    def.layers.push_back(kit::emojiLayer("💨", {0.42f, 0.42f}, {-0.48f, -0.3f}));
    return def;
}

/// Waiting too long shows before it turns cross: first uneasy, then worried, each plainly not the
/// usual face. Drawn over the usual face, so it covers it.
SpriteDef uneasyFace(const Character& c) {
    if (c.uneasyFace) return face(c.uneasyFace);
    SpriteDef def = face(c.face);
    def.layers.push_back(kit::emojiLayer("💧", {0.42f, 0.42f}, {0.5f, 0.4f}));
    return def;
}

SpriteDef worriedFace(const Character& c) {
    if (c.worriedFace) return face(c.worriedFace);
    SpriteDef def = face(c.face);
    def.layers[0].color = kPale;
    def.layers.push_back(kit::emojiLayer("💧", {0.42f, 0.42f}, {0.5f, 0.4f}));
    def.layers.push_back(kit::emojiLayer("💧", {0.36f, 0.36f}, {-0.52f, 0.3f}));
    return def;
}

/// Sparkles around the head; they twinkle while the customer waits and turn red when it is cross.
SpriteDef sparkles() {
    SpriteDef def{{2.3f, 1.9f}, {}};
    def.layers.push_back(kit::emojiLayer("✨", {0.42f, 0.42f}, {-0.95f, 0.55f}));
    def.layers.push_back(kit::emojiLayer("✨", {0.34f, 0.34f}, {0.98f, 0.25f}));
    def.layers.push_back(kit::emojiLayer("✨", {0.3f, 0.3f}, {-0.9f, -0.45f}));
    return def;
}

/// A speech bubble with a tail towards the customer and the dark track the patience bar runs in.
SpriteDef bubble() {
    const Vec2 size = kBubbleSize;
    SpriteDef def{size, {}};
    def.layers.push_back(
        kit::shapeLayer(ArtLayer::Kind::Triangle, kWhite, {0.4f, 0.3f}, {0, -size.y * 0.5f + 0.12f}, 0.0f));
    def.layers.back().rotation = 180.0f;
    def.layers.push_back(kit::shapeLayer(ArtLayer::Kind::RoundRect, kWhite, {size.x, size.y - 0.2f},
                                         {0, 0.1f}, 0.05f, palette::darkWood));
    def.layers.push_back(
        kit::shapeLayer(ArtLayer::Kind::RoundRect, palette::darkWood, {1.1f, 0.26f}, kBarAt));
    return def;
}

void addCustomerPictures(engine::Resources& res) {
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
        const Character& c = kLooks[i];
        const std::string folder = std::string("GamePlay/Customers/") + restaurant::kCharacters[i];
        res.addSprite(folder, body(c));
        res.addSprite(folder + " Face", face(c.face));
        res.addSprite(folder + " Cross", crossFace(c));
        res.addSprite(folder + " Uneasy", uneasyFace(c));
        res.addSprite(folder + " Worried", worriedFace(c));
    }
    res.addSprite("GamePlay/Customers/Sparkles", sparkles());
    res.addSprite("GamePlay/Customers/Bubble", bubble());
    res.addSprite("GamePlay/Customers/Patience",
                  {kBarSize, {kit::shapeLayer(ArtLayer::Kind::Rect, kBarGreen, kBarSize)}});
    res.addSprite("GamePlay/Customers/Warning", kit::emoji("❗", 0.6f));
    // The gauge over the bar: a dark frame with a light rim, and a white fill it tints.
    res.addSprite("GamePlay/Customers/Gauge Frame",
                  {{1.3f, 0.4f},
                   {kit::shapeLayer(ArtLayer::Kind::RoundRect, palette::darkWood, {1.3f, 0.4f}, {}, 0.05f,
                                    palette::cream)}});
    res.addSprite("GamePlay/Customers/Gauge Fill",
                  {{1.0f, 1.0f}, {kit::shapeLayer(ArtLayer::Kind::Rect, kWhite, {1.0f, 1.0f})}});
}

void addCounterPictures(engine::Resources& res) {
    res.addSprite("GamePlay/Coin", kit::emoji("🪙", 0.75f));
    const std::array<const char*, 3> candies{"🍬", "🍭", "🍫"};
    for (std::size_t i = 0; i < candies.size(); ++i)
        res.addSprite("GamePlay/Candies/" + std::to_string(i + 1), kit::emoji(candies[i], 0.9f));
    const Vec2 slat{0.14f, 0.74f};
    res.addSprite("GamePlay/Belt Slat",
                  {slat, {kit::shapeLayer(ArtLayer::Kind::RoundRect, {0.45f, 0.45f, 0.5f, 1}, slat)}});
    // A bulb of warm light with its little cap; the blinking tints it white or red.
    SpriteDef bulb{{0.36f, 0.42f}, {}};
    bulb.layers.push_back(kit::shapeLayer(ArtLayer::Kind::Ellipse, {1.0f, 0.92f, 0.55f, 1}, {0.32f, 0.34f},
                                          {0, -0.03f}, 0.02f, {0.85f, 0.6f, 0.2f, 1}));
    bulb.layers.push_back(
        kit::shapeLayer(ArtLayer::Kind::RoundRect, {0.45f, 0.45f, 0.5f, 1}, {0.14f, 0.1f}, {0, 0.16f}));
    res.addSprite("GamePlay/Fairy Light", bulb);
    res.addSprite("GamePlay/Star Light", kit::emoji("⭐", 0.4f));
}

void addCounterSounds(engine::Resources& res) {
    SoundDef coin;
    coin.kind = SoundDef::Kind::Coin;
    coin.pitch = 988.0f;
    coin.duration = 0.35f;
    res.addSound("Coin Collect", coin);
}

}  // namespace

namespace restaurant {

void addCustomerArt(engine::World& world) {
    engine::Resources& res = world.resources();
    addCustomerPictures(res);
    addCounterPictures(res);
    addCounterSounds(res);
}

}  // namespace restaurant
