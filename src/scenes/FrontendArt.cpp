/*
 * Describes the pictures and sounds of the main menu and the level selection as data and registers
 * them in the world's resources. A picture is a stack of shape, emoji and text layers; a sound is
 * a kind with a few settings. Small local helpers build the backdrops and bars, and the rest comes
 * from the shared kit. The registered names are the only link to the scenes, which ask for the
 * same strings, so a name has to change on both sides together.
 */
#include "scenes/FrontendArt.h"

#include <array>
#include <string>

#include "platform/World.h"
#include "scenes/SceneKit.h"

namespace {

using engine::ArtLayer;
using engine::Color;
using engine::SoundDef;
using engine::SpriteDef;
namespace palette = kit::palette;

constexpr engine::Vec2 kScreen{17.8f, 10.0f};
constexpr Color kWhite{1, 1, 1, 1};
// The order matters: level and letter tiles pick their colour by index modulo the array's size.
constexpr std::array<Color, 5> kBright{palette::leaf, palette::tomato, palette::sky, palette::sun,
                                       palette::berry};

SpriteDef backdrop(Color sky, Color ground,
                   std::initializer_list<std::pair<const char*, engine::Vec2>> props) {
    SpriteDef def{kScreen, {kit::shapeLayer(ArtLayer::Kind::Rect, sky, kScreen)}};
    def.layers.push_back(kit::shapeLayer(ArtLayer::Kind::Rect, ground, {kScreen.x, 2.6f}, {0, -3.7f}));
    for (const auto& [glyph, at] : props) def.layers.push_back(kit::emojiLayer(glyph, {1.4f, 1.4f}, at));
    return def;
}

SpriteDef bar(Color color, engine::Vec2 size, float outline = 0.0f) {
    return {size, {kit::shapeLayer(ArtLayer::Kind::RoundRect, color, size, {}, outline)}};
}

void addSelectionArt(engine::Resources& res) {
    res.addSprite("Selection/Background", backdrop(palette::cream, palette::leaf,
                                                   {{"🥗", {-7.6f, -3.9f}},
                                                    {"🥕", {7.6f, -3.9f}},
                                                    {"🍅", {-7.6f, 2.6f}},
                                                    {"🥬", {7.6f, 2.6f}}}));
    res.addSprite("Selection/Locked", kit::tile({0.62f, 0.6f, 0.58f, 1}, {1.5f, 1.5f}, "🔒", 0.6f));
    // Level 6 gives (6 - 1) % 5 = 0, the same green as level 1. The selection screen also has five
    // columns, so each column shows a single colour; changing the number of colours or columns
    // breaks that pattern. The range 1 to 20 matches the buttons that screen creates.
    for (int level = 1; level <= 20; ++level)
        res.addSprite("Selection/" + std::to_string(level),
                      kit::captionTile(kBright[static_cast<std::size_t>(level - 1) % kBright.size()],
                                       {1.5f, 1.5f}, std::to_string(level)));
    res.addSprite("Selection/Back", kit::tile(palette::tomato, {1.3f, 1.3f}, "\u2B05\uFE0F", 0.65f));
    // The track is 0.5 wider and 0.3 higher than the bar, which leaves a rim of 0.25 at the ends
    // and 0.15 above and below. The scene places the bar's left end at x = -2.1, half of the bar's
    // 4.2, so a new bar width needs a new left end there.
    res.addSprite("Selection/BarTrack", bar(palette::darkWood, {4.7f, 0.7f}, 0.06f));
    res.addSprite("Selection/Bar", bar(palette::sun, {4.2f, 0.4f}));
}

void addMenuArt(engine::Resources& res) {
    res.addSprite("MainMenu/Background", backdrop(palette::sky, palette::leaf,
                                                  {{"🥗", {-6.2f, -3.9f}},
                                                   {"🥕", {6.2f, -3.9f}},
                                                   {"☀️", {-6.3f, 3.6f}},
                                                   {"🍅", {6.3f, -1.4f}}}));
    // Every letter tile has its own bright colour; the letter is drawn white and large.
    const std::array<const char*, 8> letters{"S1", "A2", "L3", "A4", "D5", "B6", "A7", "R8"};
    // Each entry is a letter followed by its place in the word. The digit keeps the names of the
    // three A tiles apart, and only the first character is drawn. Colours repeat after five tiles,
    // so "B6" at index 5 takes the first colour again.
    for (std::size_t i = 0; i < letters.size(); ++i) {
        SpriteDef tile = kit::tile(kBright[i % kBright.size()], {1.3f, 1.3f});
        tile.layers.push_back(kit::textLayer(std::string(1, letters[i][0]), kWhite, {1.0f, 1.1f}));
        res.addSprite(std::string("MainMenu/Letters/") + letters[i], tile);
    }
    res.addSprite("MainMenu/Play", kit::tile(palette::leaf, {2.2f, 2.2f}, "▶️", 0.7f));
    res.addSprite("MainMenu/Rate", kit::tile(palette::sun, {1.6f, 1.6f}, "⭐", 0.7f));
    res.addSprite("MainMenu/Privacy", kit::tile(palette::sky, {1.6f, 1.6f}, "📜", 0.7f));
    // Both sound tiles have the same size and glyph scale, so swapping one for the other does not
    // shift the button.
    res.addSprite("MainMenu/SoundOn", kit::tile(palette::sun, {1.3f, 1.3f}, "\U0001F50A", 0.65f));
    res.addSprite("MainMenu/SoundOff", kit::tile({0.62f, 0.6f, 0.58f, 1}, {1.3f, 1.3f}, "\U0001F507", 0.65f));
    res.addSprite("MainMenu/Panel", bar(palette::cream, {9.0f, 6.4f}, 0.08f));
    res.addSprite("MainMenu/SmallPanel", bar(palette::cream, {7.0f, 4.4f}, 0.08f));
    res.addSprite("MainMenu/Ok", kit::captionTile(palette::leaf, {2.4f, 1.3f}, "OK"));
    res.addSprite("MainMenu/Adverts", kit::captionTile(palette::sky, {2.6f, 1.3f}, "Adverts"));
    res.addSprite("MainMenu/Accept", kit::captionTile(palette::leaf, {2.6f, 1.3f}, "Yes, please"));
    res.addSprite("MainMenu/Decline", kit::captionTile(palette::tomato, {2.6f, 1.3f}, "No, thanks"));
    res.addSprite("MainMenu/Yes", kit::tile(palette::leaf, {1.8f, 1.4f}, "✅", 0.7f));
    res.addSprite("MainMenu/No", kit::tile(palette::tomato, {1.8f, 1.4f}, "❌", 0.7f));
}

void addFrontendSounds(engine::Resources& res) {
    // Sounds are named by letter alone, without the place digit of the tiles, so the three A tiles
    // can share one clip and six entries serve all eight tiles.
    for (const char* letter : {"S", "A", "L", "D", "B", "R"}) {
        SoundDef speech;
        speech.kind = SoundDef::Kind::Speech;
        speech.text = letter;  // a lone letter is spoken by its name
        res.addSound(std::string("Sound_") + letter, speech);
    }
    SoundDef click;
    click.kind = SoundDef::Kind::Click;
    click.pitch = 1200.0f;
    click.duration = 0.05f;
    // Registered under the header's constant because the game's set-up passes that same constant
    // as the default tap sound.
    res.addSound(frontendArt::buttonClick, click);
    SoundDef music;
    music.kind = SoundDef::Kind::Music;
    music.pitch = 392.0f;
    music.duration = 16.0f;
    music.variant = 1;
    res.addSound(frontendArt::music, music);
}

}  // namespace

// The three calls can run in any order, as they register separate names and none reads what
// another added.
void addFrontendArt(engine::World& world) {
    addSelectionArt(world.resources());
    addMenuArt(world.resources());
    addFrontendSounds(world.resources());
}
