/*
 * Draws the mini games' pictures from simple shapes and emoji and describes their sounds, then
 * files them in the resource catalog under the paths the scenes ask for. Layers are painted in
 * list order, so the order in which a picture's layers are added decides what covers what.
 * Numbered names start at 1 and tie together the pictures that belong to one item.
 */
#include "scenes/MiniGameArt.h"

#include <array>
#include <string>
#include <utility>

#include "platform/World.h"
#include "scenes/SceneKit.h"

namespace {

using engine::ArtLayer;
using engine::Color;
using engine::SoundDef;
using engine::SpriteDef;
using Kind = engine::ArtLayer::Kind;

constexpr Color kGrey{0.42f, 0.42f, 0.46f, 1};
constexpr Color kDarkGrey{0.25f, 0.25f, 0.28f, 1};
constexpr Color kOrange{0.98f, 0.6f, 0.2f, 1};

// The picture and its single layer get the same size, so the colour reaches right to the edges, as
// a backdrop or a filling bar needs.
SpriteDef filled(Color color, engine::Vec2 size) {
    return {size, {kit::shapeLayer(Kind::Rect, color, size)}};
}

void addShared(engine::Resources& art) {
    art.addSprite("MiniGameUI/Board", kit::tile(kit::palette::cream, {9, 5.4f}));
    art.addSprite("MiniGameUI/Result Board", kit::tile(kit::palette::cream, kResultBoard));
    art.addSprite("MiniGameUI/Play", kit::tile(kit::palette::leaf, {2.6f, 1.3f}, "\u25B6\uFE0F", 0.7f));
    art.addSprite("MiniGameUI/Home", kit::tile(kit::palette::sky, kHomeButton, "\U0001F3E0", 0.75f));
    SpriteDef frame{{8.6f, 0.8f}, {kit::shapeLayer(Kind::RoundRect, kit::palette::darkWood, {8.6f, 0.8f})}};
    // The light inset leaves a dark rim of 0.25 at each end and 0.125 above and below. The bars, 8
    // by 0.5, fit inside it, so the rim stays visible even when a bar is full.
    frame.layers.push_back(kit::shapeLayer(Kind::RoundRect, kit::palette::cream, {8.1f, 0.55f}));
    art.addSprite("MiniGameUI/BarFrame", frame);
    art.addSprite("MiniGameUI/TimeBar", filled(kit::palette::tomato, {8, 0.5f}));
    art.addSprite("MiniGameUI/ProgressBar", filled(kit::palette::leaf, {8, 0.5f}));
    art.addSprite("MiniGameUI/Clock", kit::emoji("\u23F0", 0.8f));
    art.addSprite("MiniGameUI/Star", kit::emoji("\u2B50", 0.8f));
    art.addSprite("MiniGameUI/Backdrop1", filled({0.8f, 0.9f, 1.0f, 1}, {17.8f, 10}));
    art.addSprite("MiniGameUI/Backdrop2", filled({0.86f, 0.96f, 0.82f, 1}, {17.8f, 10}));
    SpriteDef kitchen = filled({1.0f, 0.94f, 0.82f, 1}, {17.8f, 10});
    // The wooden strip is 3.2 high and centred at -3.4, so it spans -5 to -1.8 and ends exactly at
    // the picture's lower edge.
    kitchen.layers.push_back(kit::shapeLayer(Kind::Rect, kit::palette::wood, {17.8f, 3.2f}, {0, -3.4f}));
    art.addSprite("MiniGameUI/Backdrop3", kitchen);
}

void addMemoryCards(engine::Resources& art) {
    // The folder's order is the deck's: the first nine are the faces in play, each easy to name.
    static constexpr std::array<std::pair<const char*, const char*>, 18> faces{{
        {"Dog", "\U0001F436"},
        {"Cat", "\U0001F431"},
        {"Frog", "\U0001F438"},
        {"Lion", "\U0001F981"},
        {"Monkey", "\U0001F435"},
        {"Pig", "\U0001F437"},
        {"Rabbit", "\U0001F430"},
        {"Bear", "\U0001F43B"},
        {"Panda", "\U0001F43C"},
        {"Koala", "\U0001F428"},
        {"Tiger", "\U0001F42F"},
        {"Cow", "\U0001F42E"},
        {"Chicken", "\U0001F414"},
        {"Penguin", "\U0001F427"},
        {"Fox", "\U0001F98A"},
        {"Octopus", "\U0001F419"},
        {"Unicorn", "\U0001F984"},
        {"Bee", "\U0001F41D"},
    }};
    // The name becomes the last part of the path, as in "MiniGame1/Cards/Dog", which the memory
    // scene's intro also uses. Renaming a face here means changing it there too.
    for (const auto& [name, glyph] : faces)
        art.addSprite(std::string("MiniGame1/Cards/") + name,
                      kit::tile(kit::palette::cream, {1.6f, 1.6f}, glyph, 0.75f));
    SpriteDef back = kit::tile(kit::palette::berry, {1.6f, 1.6f}, "\u2B50", 0.45f);
    // Goes in directly after the tile's first layer, so the lighter square lies on the base but
    // under the star. Appended at the end, it would cover the star.
    back.layers.insert(back.layers.begin() + 1,
                       kit::shapeLayer(Kind::RoundRect, {0.82f, 0.55f, 0.88f, 1}, {1.3f, 1.3f}, {}, 0.03f));
    art.addSprite("MiniGame1/CardBack", back);
}

void addDragToSlot(engine::Resources& art) {
    // Whole-body animals, so each outline's shape says which piece it wants.
    static constexpr std::array<const char*, 8> animals{"\U0001F418", "\U0001F992", "\U0001F40C",
                                                        "\U0001F41F", "\U0001F422", "\U0001F407",
                                                        "\U0001F980", "\U0001F98B"};
    constexpr engine::Vec2 size{1.3f, 1.3f};
    // Three pictures share each number: the outline, the loose piece and the highlighted animal.
    // For the first animal they are "Outline1", "Piece1" and plain "1", so reordering the list
    // moves all three together.
    for (std::size_t i = 0; i < animals.size(); ++i) {
        const std::string k = std::to_string(i + 1);
        ArtLayer shadow = kit::emojiLayer(animals[i], size);
        shadow.color = {0.2f, 0.2f, 0.24f, 0.45f};  // the colour picture darkened into a grey shape
        art.addSprite("MiniGame2/Outline" + k, {size, {shadow}});
        art.addSprite("MiniGame2/Piece" + k, kit::emoji(animals[i], size.x));
        // The animal is drawn at 92 per cent, about 1.2 across, so a rim of the yellow glow shows
        // around it.
        art.addSprite("MiniGame2/" + k, {size,
                                         {kit::shapeLayer(Kind::Ellipse, {1.0f, 0.9f, 0.45f, 0.8f}, size),
                                          kit::emojiLayer(animals[i], size * 0.92f)}});
    }
}

void addConveyor(engine::Resources& art) {
    static constexpr std::array<std::pair<const char*, Color>, 4> foods{{
        {"\U0001F345", kit::palette::tomato},  // tomato
        {"\U0001F955", kOrange},               // carrot
        {"\U0001F966", kit::palette::leaf},    // broccoli
        {"\U0001F33D", kit::palette::sun},     // corn
    }};
    // A food and its bucket get the same number, and the bucket repeats the food's glyph on its
    // front, so the match can be seen without reading. Adding a food to the array makes both
    // pictures.
    for (std::size_t i = 0; i < foods.size(); ++i) {
        const std::string k = std::to_string(i + 1);
        const auto& [glyph, color] = foods[i];
        art.addSprite("MiniGame3/" + k, kit::emoji(glyph, 1.0f));
        // The bucket's top is open: an item that hops in still peeks over the rim.
        art.addSprite("MiniGame3/Bucket" + k,
                      {{2, 2},
                       {kit::shapeLayer(Kind::RoundRect, color, {1.8f, 1.3f}, {0, -0.35f}, 0.05f),
                        kit::shapeLayer(Kind::RoundRect, kit::palette::darkWood, {1.95f, 0.2f}, {0, 0.3f}),
                        kit::emojiLayer(glyph, {0.8f, 0.8f}, {0, -0.4f})}});
    }
    // Stripes and rollers ride with the piece, so the belt is seen rolling.
    constexpr float length = 9.6f;
    SpriteDef belt{{length, 1.0f}, {kit::shapeLayer(Kind::Rect, kDarkGrey, {length, 0.9f})}};
    // Ten slanted stripes run from -4.3 to 4.25, which keeps their centres within the belt's half
    // length of 4.8.
    for (int i = 0; i < 10; ++i) {
        ArtLayer stripe = kit::shapeLayer(Kind::Rect, kGrey, {0.28f, 0.7f}, {-4.3f + 0.95f * i, 0});
        stripe.rotation = 25.0f;
        belt.layers.push_back(stripe);
    }
    // The rollers come after the stripes and so are painted over them. Eight of them, 1.185 apart,
    // run from -4.15 to about 4.15 along the lower edge.
    for (int i = 0; i < 8; ++i)
        belt.layers.push_back(
            kit::shapeLayer(Kind::Ellipse, kit::palette::ink, {0.3f, 0.3f}, {-4.15f + 1.185f * i, -0.38f}));
    art.addSprite("MiniGame3/Belt", belt);
}

// The catalog names are what the scenes pass when they create a sound; the memory game asks for
// "CardTurn", "PairChime" and "SoftBuzz".
void addSounds(engine::Resources& art) {
    art.addSound("CardTurn", {.kind = SoundDef::Kind::Whoosh, .pitch = 900, .duration = 0.15f});
    art.addSound("PairChime", {.kind = SoundDef::Kind::Chime, .pitch = 880, .duration = 0.5f});
    art.addSound("SoftBuzz", {.kind = SoundDef::Kind::Buzz, .pitch = 160, .duration = 0.25f});
    art.addSound("Splat", {.kind = SoundDef::Kind::Pop, .pitch = 220, .duration = 0.2f});
    art.addSound("Hop", {.kind = SoundDef::Kind::Pop, .pitch = 700, .duration = 0.18f});
}

}  // namespace

// Each helper writes only names of its own, so their order does not matter. The catalog must be
// filled before a scene's pictures are needed.
void addMiniGameArt(engine::World& world) {
    engine::Resources& art = world.resources();
    addShared(art);
    addMemoryCards(art);
    addDragToSlot(art);
    addConveyor(art);
    addSounds(art);
}
