// Resources: the catalog of pictures and sound clips, by resource path.
//
// A picture is described, not stored: a list of layers (emoji glyphs, shapes, text) in a box of a
// given size in world units. Headless runtimes only need the size; the desktop bakes the layers
// into its texture atlas. Paths look like "GamePlay/Salad Dishes/3"; a picture's name is the last
// element of its path ("3").
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace engine {

/// The last element of a resource path: "GamePlay/Salad Dishes/3" -> "3".
std::string_view resourceName(std::string_view path);

struct ArtLayer {
    enum class Kind { Emoji, Rect, RoundRect, Ellipse, Text, Triangle };
    Kind kind = Kind::Rect;
    std::string glyph;       ///< Emoji: the UTF-8 glyph(s); Text: the string to draw
    Color color = colors::white;  ///< fill colour; Emoji layers use it as a tint (white = as is)
    Vec2 offset{};           ///< centre of the layer relative to the picture's centre, world units
    Vec2 size{1, 1};         ///< width and height of the layer, world units
    float radius = 0.1f;     ///< RoundRect corner radius
    float outline = 0.0f;    ///< outline width (0: none), drawn in outlineColor
    Color outlineColor{0, 0, 0, 1};
    float rotation = 0.0f;   ///< degrees counter-clockwise about the layer's centre (a Triangle points up)
};

struct SpriteDef {
    Vec2 size{1, 1};  ///< natural drawn size in world units
    std::vector<ArtLayer> layers;
};

struct SoundDef {
    enum class Kind { Tone, Chime, Buzz, Click, Coin, Pop, Speech, Music, Fanfare, Whoosh, Motif, Munch };
    Kind kind = Kind::Tone;
    std::string text;        ///< Speech: what is said
    float pitch = 440.0f;    ///< base frequency in Hz
    float duration = 0.2f;   ///< seconds (Music: length of one loop)
    int variant = 0;         ///< picks one of several tunes or chords of a kind
};

class Resources {
public:
    void addSprite(std::string path, SpriteDef def);
    void addSound(std::string name, SoundDef def);

    bool hasSprite(std::string_view path) const;
    /// The picture at `path`; an unknown path gives a 1x1 placeholder.
    const SpriteDef& sprite(std::string_view path) const;
    Vec2 naturalSize(std::string_view path) const { return sprite(path).size; }
    /// Every picture directly in `folder`, in the order they were added.
    std::vector<std::string> loadAll(std::string_view folder) const;
    const std::vector<std::string>& spritePaths() const { return spriteOrder_; }

    bool hasSound(std::string_view name) const;
    const SoundDef& sound(std::string_view name) const;
    const std::vector<std::string>& soundNames() const { return soundOrder_; }

private:
    std::unordered_map<std::string, SpriteDef> sprites_;
    std::vector<std::string> spriteOrder_;
    std::unordered_map<std::string, SoundDef> sounds_;
    std::vector<std::string> soundOrder_;
    SpriteDef placeholder_;
    SoundDef silence_;
};

}  // namespace engine
