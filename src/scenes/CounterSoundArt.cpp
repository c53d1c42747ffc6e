#include "scenes/CounterSoundArt.h"

#include <array>
#include <cmath>
#include <string>

#include "kitchen/CounterSounds.h"
#include "kitchen/SoundWatch.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "scenes/RestaurantArt.h"
#include "scenes/SceneKit.h"

namespace {

using engine::SoundDef;
using engine::World;
using Kind = SoundDef::Kind;

// Sung clips pick their tune by variant (see the sound bank's motifs).
enum Motif { kOops, kYum, kWorried, kGrumble, kSad };

// One audio source: who is the name of its object, which the watches use to pick it, and clip is
// the sound it is created with.
struct Source {
    std::string_view who;
    const char* clip;
    float volume;
};

// Soft beside the music and the coin: the short ones peak a little over the music, and the sung
// ones, which last, are held to a few decibels over its loudness. Every one stays at least 3 dB
// under the voices (the worried wobble and the grumble, heard most often, further).
constexpr std::array<Source, 16> kSources{{
    {counterSounds::tap, "TapA", 0.5f},
    {counterSounds::bump, "Bump", 0.55f},
    {counterSounds::make, "Make Whoosh", 0.6f},
    {counterSounds::clear, "Clear Whoosh", 0.6f},
    {counterSounds::oops, "Oops", 0.45f},
    {counterSounds::yum, "Yum", 0.45f},
    {counterSounds::ping, "Ping", 0.5f},
    {counterSounds::pay, "Coin Collect", restaurantArt::coinVolume},
    {counterSounds::munch, "Munch", 0.7f},
    {counterSounds::worried, "Worried", 0.35f},
    {counterSounds::grumble, "Grumble", 0.4f},
    {counterSounds::sadTune, "Sad Tune", 0.45f},
    {counterSounds::restock, "Restock", 0.5f},
    {counterSounds::panel, "Panel Pop", 0.45f},
    {counterSounds::page, "Page Turn", 0.5f},
    {counterSounds::wellDone, "Well Done", 0.45f},
}};

void addSources(World& world, std::string_view only = {}) {
    engine::Object& root = world.create("CounterSounds");
    for (const Source& s : kSources)
        if (only.empty() || s.who == only) kit::sound(world, std::string(s.who), s.clip, &root, s.volume);
}

// Goes by opacity, not by whether the object is active; a missing object or renderer counts as
// hidden, and so does a picture at exactly 0.5.
bool spriteShown(World& w, const std::string& name) {
    engine::Object* o = w.findAny(name);
    auto* s = o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
    return s && s->color().a > 0.5f;
}

bool imageShown(World& w, const char* name) {
    engine::Object* o = w.findAny(name);
    auto* i = o ? o->getComponent<engine::Image>() : nullptr;
    return i && i->color().a > 0.5f;
}

// Parents count too, so a panel inside a closed one is closed.
bool active(World& w, const char* name) {
    engine::Object* o = w.findAny(name);
    return o && o->activeInHierarchy();
}

}  // namespace

void addCounterSoundClips(World& world) {
    engine::Resources& res = world.resources();
    // The ingredients' taps climb a major pentatonic scale from A to L.
    constexpr std::array<int, restaurantArt::ingredientCount> kScale{0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26};
    // Scale steps are semitones above 330, and twelve of them double the pitch: the first
    // ingredient gets 330, the sixth 660, and the last, 26 steps up, about 1482. A new ingredient
    // needs its own step here, or the array is filled up with 0 and it sounds like the first.
    for (int k = 1; k <= restaurantArt::ingredientCount; ++k) {
        const float pitch = 330.0f * std::exp2(static_cast<float>(kScale[static_cast<std::size_t>(k - 1)]) / 12.0f);
        res.addSound(counterSounds::tapClip(restaurantArt::ingredientCode(k)),
                     {.kind = Kind::Pop, .pitch = pitch, .duration = 0.12f});
    }
    res.addSound("Bump", {.kind = Kind::Pop, .pitch = 150, .duration = 0.14f});
    res.addSound("Make Whoosh", {.kind = Kind::Whoosh, .pitch = 600, .duration = 0.35f, .variant = 0});
    res.addSound("Clear Whoosh", {.kind = Kind::Whoosh, .pitch = 600, .duration = 0.3f, .variant = 1});
    res.addSound("Oops", {.kind = Kind::Motif, .pitch = 440, .duration = 0.55f, .variant = kOops});
    res.addSound("Yum", {.kind = Kind::Motif, .pitch = 392, .duration = 0.6f, .variant = kYum});
    res.addSound("Ping", {.kind = Kind::Chime, .pitch = 1568, .duration = 0.4f});
    res.addSound("Munch", {.kind = Kind::Munch, .pitch = 1800, .duration = 0.45f});
    res.addSound("Worried", {.kind = Kind::Motif, .pitch = 494, .duration = 0.6f, .variant = kWorried});
    res.addSound("Grumble", {.kind = Kind::Motif, .pitch = 165, .duration = 0.7f, .variant = kGrumble});
    res.addSound("Sad Tune", {.kind = Kind::Motif, .pitch = 330, .duration = 2.2f, .variant = kSad});
    res.addSound("Restock", {.kind = Kind::Chime, .pitch = 1047, .duration = 0.3f});
    res.addSound("Panel Pop", {.kind = Kind::Pop, .pitch = 520, .duration = 0.1f});
    res.addSound("Page Turn", {.kind = Kind::Whoosh, .pitch = 1200, .duration = 0.18f, .variant = 2});
    res.addSound("Well Done", {.kind = Kind::Fanfare, .pitch = 523.25f, .duration = 1.2f, .variant = 0});
}

void addRestaurantSounds(World& world) {
    addSources(world);
    world.create("CounterSoundWatch").addComponent<SoundWatch>().watch(counterSounds::pressRefused,
                                                                       std::string(counterSounds::bump));
}

void addSadTuneSound(World& world) {
    addSources(world, counterSounds::sadTune);
}

void addTutorialSounds(World& world) {
    addSources(world);
    SoundWatch& watch = world.create("CounterSoundWatch").addComponent<SoundWatch>();
    watch.watch(counterSounds::pressRefused, std::string(counterSounds::bump));
    // The tutorial's ticket has three slots; each shows the ingredient just pressed.
    for (int i = 1; i <= 3; ++i) {
        // Each condition keeps its own copy of the slot name, as this string is gone after the
        // loop step.
        const std::string slot = "OrderIterm" + std::to_string(i);
        watch.watch([slot](World& w) { return spriteShown(w, slot); }, std::string(counterSounds::tap),
                    [slot](World& w) {
                        // The slot's sprite name tells which ingredient was pressed, so it has to
                        // lead tapClip to a clip name registered above.
                        const auto* s = w.findAny(slot)->getComponent<engine::SpriteRenderer>();
                        return counterSounds::tapClip(s->spriteName());
                    });
    }
    // The create button empties the ticket.
    watch.watch(
        [](World& w) {
            // One filled slot is enough to say no, so with two of the three emptied the condition
            // is still false.
            for (int i = 1; i <= 3; ++i)
                if (spriteShown(w, "OrderIterm" + std::to_string(i))) return false;
            return true;
        },
        std::string(counterSounds::make));
    // The first customer's bubble goes when it takes its salad; its coin shows at once.
    watch.watch([](World& w) { return !active(w, "Dish"); }, std::string(counterSounds::yum));
    // This condition and the next are opposites, so showing the coin turns one true and hiding it
    // the other.
    watch.watch([](World& w) { return imageShown(w, "CoinsBtn"); }, std::string(counterSounds::ping));
    watch.watch([](World& w) { return !imageShown(w, "CoinsBtn"); }, std::string(counterSounds::pay));
    watch.watch([](World& w) { return active(w, "FaslseFoodText"); }, std::string(counterSounds::oops));
    // The book and the shop open and close (the oops panel opens with its oops); the shop's tile
    // buys the first ingredient again.
    for (const char* panel : {"NoteBook", "PanelPurchse"})
        watch.watch([panel](World& w) { return active(w, panel); }, std::string(counterSounds::panel));
    // The conditions copy only the pointer, which is enough because the names are string literals.
    for (const char* panel : {"NoteBook", "PanelPurchse", "FaslseFoodText"})
        watch.watch([panel](World& w) { return !active(w, panel); }, std::string(counterSounds::panel));
    // Compares the label's exact text, so a count of 2 would not satisfy it.
    watch.watch([](World& w) { return kit::labelText(w, "Item1Count") == "1"; }, std::string(counterSounds::restock));
    watch.watch([](World& w) { return active(w, "FInalTextANim"); }, std::string(counterSounds::wellDone));
}
