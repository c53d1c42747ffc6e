/*
 * Draws the restaurant's pictures in code and registers them, along with the sounds and the reward
 * effects that other scenes share. Small helpers return a sprite as a stack of layers, painted
 * from first to last, and the grouped functions store the results under fixed catalog paths.
 * Ingredients are known by a number from 1 or by a letter from A, and both lead to the same table.
 * The reward clips are registered in one function and played through sources made in another, so
 * their names must agree.
 */
#include "scenes/RestaurantArt.h"

#include <array>
#include <initializer_list>
#include <tuple>
#include <set>

#include "platform/ParticleSystem.h"
#include "scenes/CounterSoundArt.h"
#include "platform/World.h"
#include "rules/LevelTable.h"
#include "scenes/RestaurantVoices.h"
#include "scenes/SceneKit.h"

namespace {

using engine::ArtLayer;
using engine::Color;
using engine::SoundDef;
using engine::SpriteDef;
using engine::Vec2;
namespace palette = kit::palette;

constexpr Vec2 kScreen{17.8f, 10.0f};
constexpr Color kWhite{1, 1, 1, 1};

struct Ingredient {
    const char* glyph;
    Color tint;  ///< the button's own pastel, so neighbours never look alike
};

// A lettuce, B tomato, C carrot, D cucumber, E cheese, F corn, G pepper, H onion, I egg, J olive,
// K avocado, L mushroom.
const std::array<Ingredient, restaurantArt::ingredientCount> kIngredients{{
    {"🥬", {0.80f, 0.94f, 0.76f, 1}},
    {"🍅", {1.00f, 0.82f, 0.80f, 1}},
    {"🥕", {1.00f, 0.88f, 0.74f, 1}},
    {"🥒", {0.74f, 0.90f, 0.84f, 1}},
    {"🧀", {1.00f, 0.96f, 0.70f, 1}},
    {"🌽", {0.98f, 0.92f, 0.80f, 1}},
    {"🫑", {0.86f, 0.96f, 0.70f, 1}},
    {"🧅", {0.92f, 0.84f, 0.96f, 1}},
    {"🥚", {0.88f, 0.93f, 1.00f, 1}},
    {"🫒", {0.84f, 0.86f, 0.72f, 1}},
    {"🥑", {0.76f, 0.88f, 0.70f, 1}},
    {"🍄", {0.90f, 0.82f, 0.76f, 1}},
}};

// Every salad has its own bowl colour as well as its own ingredients on top.
const std::array<Color, LevelTable::dishCount> kBowls{{
    palette::sky,
    palette::tomato,
    palette::sun,
    palette::berry,
    {1.0f, 0.6f, 0.2f, 1},
    {0.2f, 0.7f, 0.7f, 1},
    {1.0f, 0.55f, 0.75f, 1},
    {0.3f, 0.4f, 0.85f, 1},
    {0.6f, 0.85f, 0.25f, 1},
    palette::darkWood,
}};

// Turns a recipe code into a table position by its first letter: "C" gives 2, the carrot. There is
// no range check, so the code must not be empty and its letter must lie within the table.
const char* glyphOf(const std::string& code) {
    return kIngredients[static_cast<std::size_t>(code[0] - 'A')].glyph;
}

// The shape fills the sprite's whole size, so the size passed here is also the visible size of the
// card or button.
SpriteDef rounded(Color color, Vec2 size, float outline = 0.06f) {
    return {size, {kit::shapeLayer(ArtLayer::Kind::RoundRect, color, size, {}, outline)}};
}

/// A bowl of greens with the salad's own ingredients on top (each kind once).
SpriteDef saladBowl(int dish) {
    const Vec2 size{1.2f, 1.0f};
    SpriteDef def{size, {}};
    // The greens go in first and the bowl last, so the bowl's front hides the lower part of
    // everything in it. Adding the bowl earlier would leave the food floating in front.
    def.layers.push_back(
        kit::shapeLayer(ArtLayer::Kind::Ellipse, {0.45f, 0.78f, 0.32f, 1}, {1.0f, 0.5f}, {0, -0.02f}));
    // The set only answers whether a code was met before; the vector keeps the recipe's order,
    // which a set alone would lose by sorting.
    std::vector<std::string> kinds;
    std::set<std::string> seen;
    for (const std::string& code : LevelTable::recipe(dish))
        if (seen.insert(code).second) kinds.push_back(code);
    // Spreads the kinds evenly from -0.38 to 0.38. Three kinds are 0.38 apart, at -0.38, 0 and
    // 0.38. A single kind sits in the middle, and the test keeps it from causing a division by
    // zero.
    const float step = kinds.size() > 1 ? 0.76f / static_cast<float>(kinds.size() - 1) : 0.0f;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const float x = kinds.size() > 1 ? -0.38f + step * static_cast<float>(i) : 0.0f;
        const float y = 0.16f - 0.25f * x * x;  // a little heap, highest in the middle
        def.layers.push_back(kit::emojiLayer(glyphOf(kinds[i]), {0.4f, 0.4f}, {x, y}));
    }
    // Dishes count from 1 and the colours from 0, hence the subtraction. A dish number outside the
    // table would read past the array.
    def.layers.push_back(kit::shapeLayer(ArtLayer::Kind::RoundRect,
                                         kBowls[static_cast<std::size_t>(dish - 1)], {1.12f, 0.42f},
                                         {0, -0.27f}, 0.04f));
    return def;
}

/// A wide button face: an emoji on the left and a word on the right.
SpriteDef wordButton(Color color, Vec2 size, const char* glyph, const char* word) {
    SpriteDef def = rounded(color, size, 0.05f);
    // The glyph's size sets the whole layout. On a button of 2.5 by 1.3 it is 0.91, centred near
    // -0.57 and ending near -0.11; the word's box is then 1.04 wide and starts near -0.07, so the
    // two do not touch.
    const float g = size.y * 0.7f;
    def.layers.push_back(kit::emojiLayer(glyph, {g, g}, {-size.x * 0.5f + g * 0.75f, 0}));
    def.layers.push_back(kit::textLayer(word, kWhite, {size.x - g * 1.6f, size.y * 0.55f}, {g * 0.5f, 0}));
    return def;
}

void addCounter(engine::Resources& res) {
    // The stripes are 1 wide and 2 apart, from -8 to 8, so stripe and bare wall alternate in equal
    // widths. The plants are added after them and stand in front.
    SpriteDef wall{kScreen, {kit::shapeLayer(ArtLayer::Kind::Rect, {1.0f, 0.93f, 0.80f, 1}, kScreen)}};
    // Soft stripes behind the customers, and plants at both ends of the room.
    for (int i = 0; i < 9; ++i)
        wall.layers.push_back(kit::shapeLayer(ArtLayer::Kind::Rect, {1.0f, 0.88f, 0.72f, 1},
                                              {1.0f, kScreen.y}, {-8.0f + 2.0f * static_cast<float>(i), 0}));
    wall.layers.push_back(kit::emojiLayer("🪴", {1.2f, 1.2f}, {-8.2f, 0.3f}));
    wall.layers.push_back(kit::emojiLayer("🪴", {1.2f, 1.2f}, {8.2f, 0.3f}));
    res.addSprite("GamePlay/Wall", wall);

    const Vec2 counter{kScreen.x, 4.2f};
    SpriteDef front{counter, {kit::shapeLayer(ArtLayer::Kind::Rect, palette::wood, counter)}};
    // The dark edge is moved down by half its own height, so its top lies flush with the counter's
    // top at 2.1.
    front.layers.push_back(kit::shapeLayer(ArtLayer::Kind::Rect, palette::darkWood, {counter.x, 0.18f},
                                           {0, counter.y * 0.5f - 0.09f}));
    res.addSprite("GamePlay/Counter", front);

    // Plain: the sliding slats on it show the motion.
    const Vec2 belt{kScreen.x, 0.8f};
    res.addSprite("GamePlay/Belt",
                  {belt, {kit::shapeLayer(ArtLayer::Kind::Rect, {0.62f, 0.62f, 0.66f, 1}, belt)}});

    res.addSprite("GamePlay/Ticket", rounded(kWhite, {4.3f, 1.15f}, 0.05f));
    res.addSprite("GamePlay/Slot", rounded({0.93f, 0.93f, 0.9f, 1}, {0.85f, 0.85f}, 0.03f));
}

void addFood(engine::Resources& res) {
    // The loop counts from 1, as the picture names do, and steps back by one only to read the
    // table.
    for (int k = 1; k <= restaurantArt::ingredientCount; ++k) {
        const Ingredient& in = kIngredients[static_cast<std::size_t>(k - 1)];
        res.addSprite(restaurantArt::ingredientPicture(k), kit::tile(in.tint, {1.26f, 1.26f}, in.glyph, 0.75f));
    }
    for (int dish = 1; dish <= LevelTable::dishCount; ++dish)
        res.addSprite(LevelTable::dishPicturePath(dish), saladBowl(dish));
    // Has the size and the bowl shape of a salad, with the same layer order, so it takes up the
    // same space wherever a dish is shown. Only the colours and the contents differ.
    SpriteDef garbage{{1.2f, 1.0f}, {}};
    garbage.layers.push_back(
        kit::shapeLayer(ArtLayer::Kind::Ellipse, {0.5f, 0.42f, 0.3f, 1}, {1.0f, 0.5f}, {0, -0.02f}));
    garbage.layers.push_back(kit::emojiLayer("🦴", {0.4f, 0.4f}, {-0.25f, 0.12f}));
    garbage.layers.push_back(kit::emojiLayer("🪰", {0.35f, 0.35f}, {0.3f, 0.3f}));
    garbage.layers.push_back(kit::shapeLayer(ArtLayer::Kind::RoundRect, {0.55f, 0.55f, 0.55f, 1},
                                             {1.12f, 0.42f}, {0, -0.27f}, 0.04f));
    res.addSprite("GamePlay/Salad Dishes/Garbage", garbage);
}

// Buttons with a word get the wide face, while those understood by their picture get a plain tile.
// The size is given for each, because the scenes place them in rows and panels of different
// widths.
void addButtons(engine::Resources& res) {
    res.addSprite("UI/Create", wordButton(palette::leaf, {2.5f, 1.3f}, "🥗", "Make"));
    res.addSprite("UI/Clear", kit::tile(palette::tomato, {1.5f, 1.3f}, "❌", 0.6f));
    res.addSprite("UI/OrderPanel", kit::tile(palette::sun, {1.6f, 1.3f}, "🛒", 0.7f));
    res.addSprite("UI/RecipeBook", kit::tile(palette::sky, {1.6f, 1.3f}, "📖", 0.7f));
    res.addSprite("UI/Pause", kit::tile(palette::sky, {1.3f, 1.3f}, "⏸️", 0.7f));
    res.addSprite("UI/Close", kit::tile(palette::tomato, {1.3f, 1.3f}, "✖️", 0.6f));
    res.addSprite("UI/Start", wordButton(palette::leaf, {3.4f, 1.3f}, "▶️", "Start"));
    res.addSprite("UI/Later", kit::captionTile(palette::sky, {3.0f, 1.3f}, "Later"));
    res.addSprite("UI/Rate", wordButton(palette::sun, {3.0f, 1.3f}, "⭐", "Rate"));
    res.addSprite("UI/Resume", wordButton(palette::leaf, {4.0f, 1.3f}, "▶️", "Resume"));
    res.addSprite("UI/Restart", wordButton(palette::sun, {4.0f, 1.3f}, "🔄", "Restart"));
    res.addSprite("UI/MainMenu", wordButton(palette::sky, {4.0f, 1.3f}, "🏠", "Menu"));
    res.addSprite("FinalUI/Next", kit::tile(palette::leaf, {2.4f, 1.6f}, "▶️", 0.8f));
    res.addSprite("FinalUI/Replay", kit::tile(palette::sun, {2.4f, 1.6f}, "🔄", 0.8f));
}

void addHud(engine::Resources& res) {
    res.addSprite("UI/Pill", rounded({1, 1, 1, 0.85f}, {2.4f, 0.75f}, 0.04f));
    res.addSprite("UI/Coin", kit::emoji("🪙", 0.6f));
    res.addSprite("UI/Happy", kit::emoji("😊", 0.6f));
    res.addSprite("UI/Angry", kit::emoji("😠", 0.6f));
    res.addSprite("UI/Clock", kit::emoji("⏰", 0.6f));
    res.addSprite("UI/Star", kit::emoji("⭐", 0.6f));
    res.addSprite("UI/BarTrack", rounded(palette::cream, {4.4f, 0.55f}, 0.06f));  // light: the digits read on it
    // Slightly smaller than the track, by 0.1 at each end and 0.075 above and below, so the track
    // still frames a full bar. It has no outline, which would add a second edge inside the first.
    res.addSprite("UI/BarFill", rounded(palette::sun, {4.2f, 0.4f}, 0.0f));
}

/// A ring of `color` around a box of `size`: frames a card or a button without covering it.
SpriteDef ring(Color color, Vec2 size, float width) {
    // The fill is fully transparent and only the outline has colour, which is what keeps the
    // middle open.
    return {size, {kit::shapeLayer(ArtLayer::Kind::RoundRect, {0, 0, 0, 0}, size, {}, width, color)}};
}

/// A ribbon of `color` with glyphs on it, each with its size and where it sits.
SpriteDef ribbon(Color color, Vec2 size, std::initializer_list<std::tuple<const char*, float, Vec2>> glyphs) {
    // The band takes 60 per cent of the height and sits a little low. At a height of 1.8 it spans
    // -0.72 to 0.36, so a face of size 1.5 centred at 0.1 reaches up to 0.85 and rises well above
    // the ribbon.
    SpriteDef def{size, {kit::shapeLayer(ArtLayer::Kind::RoundRect, color, {size.x, size.y * 0.6f}, {0, -size.y * 0.1f},
                                         0.06f, palette::cream)}};
    for (const auto& [glyph, scale, at] : glyphs) def.layers.push_back(kit::emojiLayer(glyph, {scale, scale}, at));
    return def;
}

// What tells a won result from a failed one at a glance, before any word is read: three stars and
// a beaming face on a golden ribbon, a golden frame and ring; or a gentle sad face on a soft blue
// ribbon, a blue frame and ring.
void addResultLooks(engine::Resources& res) {
    constexpr Color kGold{1.0f, 0.78f, 0.15f, 1};
    constexpr Color kSoftBlue{0.5f, 0.66f, 0.86f, 1};
    res.addSprite("FinalUI/Won Badge", ribbon(kGold, {5.6f, 1.8f},
                                              {{"⭐", 1.0f, {-1.9f, -0.15f}},
                                               {"🤩", 1.5f, {0, 0.1f}},
                                               {"⭐", 1.0f, {1.9f, -0.15f}}}));
    res.addSprite("FinalUI/Failed Badge", ribbon(kSoftBlue, {5.6f, 1.8f}, {{"🥺", 1.5f, {0, 0.1f}}}));
    // The frames are 0.4 larger each way than the result card of 10 by 7, so they run 0.2 outside
    // it on every side. The rings go round the 2.4 by 1.6 result buttons in the same way, with
    // 0.25 to spare.
    res.addSprite("FinalUI/Won Frame", ring(kGold, {10.4f, 7.4f}, 0.2f));
    res.addSprite("FinalUI/Failed Frame", ring(kSoftBlue, {10.4f, 7.4f}, 0.2f));
    res.addSprite("FinalUI/Won Ring", ring(kGold, {2.9f, 2.1f}, 0.14f));
    res.addSprite("FinalUI/Failed Ring", ring(kSoftBlue, {2.9f, 2.1f}, 0.14f));
    // The goal as a picture beside its words.
    res.addSprite("UI/Goal Coins", kit::emoji("🪙", 1.1f));
    res.addSprite("UI/Goal Customers", kit::emoji("🧒", 1.1f));
}

void addPanels(engine::Resources& res) {
    // The one shade behind every panel of every scene.
    res.addSprite("UI/Shade", {kScreen, {kit::shapeLayer(ArtLayer::Kind::Rect, palette::shade, kScreen)}});
    const std::array<std::pair<const char*, Vec2>, 6> cards{{{"UI/Card/Target", {9.0f, 6.6f}},
                                                             {"UI/Card/Rate", {9.0f, 5.6f}},
                                                             {"UI/Card/Pause", {7.0f, 6.4f}},
                                                             {"UI/Card/Result", {10.0f, 7.0f}},
                                                             {"UI/Card/Order", {15.0f, 7.6f}},
                                                             {"UI/Card/Book", {16.0f, 8.0f}}}};
    // The cards differ only in size; colour and outline are set once here, so a change restyles
    // them all together.
    for (const auto& [path, size] : cards) res.addSprite(path, rounded(palette::cream, size, 0.1f));
    addResultLooks(res);
    res.addSprite("GamePlay/Book/Page", rounded(kWhite, {9.4f, 6.6f}, 0.04f));
    res.addSprite("GamePlay/Book/Tab", rounded(kWhite, {1.45f, 1.25f}, 0.04f));
    res.addSprite("GamePlay/Book/Cover", kit::emoji("📖", 2.4f));
    // As large as a book tab, so a lock can fill a tab's place without shifting its neighbours.
    res.addSprite("GamePlay/Lock", kit::tile({0.62f, 0.6f, 0.58f, 1}, {1.45f, 1.25f}, "🔒", 0.7f));
}

}  // namespace

namespace restaurantArt {
// Number 1 gives "A", 2 gives "B" and 12 gives "L". This mirrors the letter lookup used for the
// glyphs, so the two must keep the same starting point. The number is not checked.
std::string ingredientCode(int k) {
    return std::string(1, static_cast<char>('A' + k - 1));
}
// Used when the pictures are registered, so asking for a picture through this function gives the
// same path, such as "GamePlay/Ingredients/C" for 3.
std::string ingredientPicture(int k) {
    return "GamePlay/Ingredients/" + ingredientCode(k);
}
}  // namespace restaurantArt

void addRestaurantArt(engine::World& world) {
    engine::Resources& res = world.resources();
    addCounter(res);
    addFood(res);
    addButtons(res);
    addHud(res);
    addPanels(res);
}

void addCommonSounds(engine::World& world) {
    addCounterSoundClips(world);
    addRestaurantVoiceClips(world);
    engine::Resources& res = world.resources();
    // Each reward fanfare plays its own tune.
    for (int n = 1; n <= restaurantArt::fanfareCount; ++n) {
        // The fanfares share kind, pitch and length; only the variant, counted from 0, sets them
        // apart.
        SoundDef fanfare;
        fanfare.kind = SoundDef::Kind::Fanfare;
        fanfare.pitch = 523.25f;
        fanfare.duration = 1.6f;
        fanfare.variant = n - 1;
        res.addSound("Task" + std::to_string(n), fanfare);
    }
    // The cheer that follows it is a voice, so the two never clash.
    const std::array<const char*, restaurantArt::cheerCount> cheers{
        "Well done!", "Great job!", "Super!",     "Fantastic!", "You did it!", "Yummy!",
        "Awesome!",   "Hooray!",    "Wonderful!", "Brilliant!", "Amazing!"};
    // The position in the list gives both the clip's number and its variant, so "Well done!" is
    // "Front1" with variant 0. If the count grew without a new phrase, the last entries would be
    // null.
    for (std::size_t i = 0; i < cheers.size(); ++i) {
        SoundDef cheer;
        cheer.kind = SoundDef::Kind::Speech;
        cheer.text = cheers[i];
        cheer.variant = static_cast<int>(i);
        res.addSound("Front" + std::to_string(i + 1), cheer);
    }
}

// Creates the sources and the particles but starts none of them. The clips it names come from the
// common sounds, so those have to be registered for the sources to have something to play.
void addFanfare(engine::World& world, engine::Vec3 rainbowAt, int rainbowParticles, engine::Object& card) {
    engine::Object& sounds = world.create("Fanfare");
    // Object and clip carry the same name, and both loops use the counts used at registration, so
    // each clip gets one source. The tunes have a volume of their own, while the cheers keep the
    // default.
    for (int n = 1; n <= restaurantArt::fanfareCount; ++n)
        kit::sound(world, "Task" + std::to_string(n), "Task" + std::to_string(n), &sounds, restaurantArt::fanfareVolume);
    for (int n = 1; n <= restaurantArt::cheerCount; ++n)
        kit::sound(world, "Front" + std::to_string(n), "Front" + std::to_string(n), &sounds);
    engine::Object& rainbow = world.create("Rainbow");
    rainbow.setLocalPosition(rainbowAt);
    // The caller's card is passed on as the backdrop, so it must exist before this is called.
    rainbow.addComponent<engine::ParticleSystem>(kit::bursts::rainbow, rainbowParticles, 2.0f).setBackdrop(card);
}
