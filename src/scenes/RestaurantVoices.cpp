/*
 * Registers the spoken clips for two panels and builds the voice objects that pick among them.
 * Registration and playback meet only through clip names, so both sides build them with the same
 * helpers. A goal is one ready sentence per level, chosen by the active level in the preferences,
 * while a result is put together from the texts its labels hold at the moment the words are asked
 * for.
 */
#include "scenes/RestaurantVoices.h"

#include <charconv>
#include <string>
#include <vector>

#include "frontend/PanelVoice.h"
#include "platform/AudioSource.h"
#include "platform/World.h"
#include "rules/LevelTable.h"
#include "rules/Progress.h"
#include "scenes/SceneKit.h"
#include "scenes/SpokenNumbers.h"

namespace {

using engine::World;

std::string goalClip(int level) { return "Goal/" + std::to_string(level); }
std::string phraseClip(const char* phrase) { return std::string("Said/") + phrase; }

// The words a result is said in, by the clip's name.
constexpr const char* kPhrases[][2] = {
    {"Level Complete", "Level complete!"}, {"Level Failed", "Level failed."},
    {"You Earned", "You earned"},          {"Customer Served", "You served"},
    {"coin", "coin"},                      {"coins", "coins"},
    {"customer", "customer"},              {"customers", "customers"},
};

// Skips to the first digit and reads until the digits end, so "+620 coins" gives 620. Text without
// digits, or a number too large for int, gives 0, because from_chars leaves n untouched when it
// fails.
int numberIn(const std::string& text) {
    int n = 0;
    const auto* digits = text.data();
    while (digits != text.data() + text.size() && (*digits < '0' || *digits > '9')) ++digits;
    std::from_chars(digits, text.data() + text.size(), n);
    return n;
}

std::vector<std::string> goalWords(World& world) {
    const int level = world.prefs().getInt(keys::activeLevel);
    if (!LevelTable::row(level)) return {};  // the box keeps the scene's texts, said by none
    return {goalClip(level)};
}

/// What the panel shows, as the game filled it in: the caption, then what was earned or served.
std::vector<std::string> resultWords(World& world) {
    const std::string caption = kit::labelText(world, "LevelText");
    const std::string earned = kit::labelText(world, "You Earned");
    std::vector<std::string> said;
    // The caption's text doubles as the clip's name, so these strings must match the keys in
    // kPhrases exactly.
    if (caption == "Level Complete" || caption == "Level Failed") said.push_back(phraseClip(caption.c_str()));
    // This label's text tells a coin shift from a customer shift. With other wording the count has
    // no unit, so at most the caption is said.
    if (earned != "You Earned" && earned != "Customer Served") return said;
    const int count = numberIn(kit::labelText(world, "EarnedText"));
    said.push_back(phraseClip(earned.c_str()));
    for (std::string& word : spokenNumbers::clips(count)) said.push_back(std::move(word));
    const bool coins = earned == "You Earned";
    // Just a count of 1 takes the singular; 0 is said as "zero coins".
    said.push_back(phraseClip(count == 1 ? (coins ? "coin" : "customer") : (coins ? "coins" : "customers")));
    return said;
}

void addVoice(World& world, const char* name, engine::Object& panel, PanelVoice::Words words) {
    engine::Object& voice = world.create(name);
    voice.addComponent<engine::AudioSource>();
    auto& says = voice.addComponent<PanelVoice>();
    says.panel = &panel;
    says.words = std::move(words);
}

}  // namespace

void addRestaurantVoiceClips(World& world) {
    engine::Resources& res = world.resources();
    for (int level = 1; level <= LevelTable::levelCount; ++level) {
        // Relies on the table having a row for every level from 1 to levelCount.
        const LevelRow row = *LevelTable::row(level);
        const std::string number = spokenNumbers::text(row.target);
        res.addSound(goalClip(level),
                     {.kind = engine::SoundDef::Kind::Speech,
                      .text = row.coinTarget ? "Today's goal: " + number + " coins."
                                             : "Today's goal: serve " + number + " customers."});
    }
    for (const auto& [name, text] : kPhrases)
        res.addSound(phraseClip(name), {.kind = engine::SoundDef::Kind::Speech, .text = text});
    spokenNumbers::addClips(world);
}

void addRestaurantVoices(World& world, engine::Object& targetBox, engine::Object& result) {
    addVoice(world, "GoalVoice", targetBox, goalWords);
    addVoice(world, "ResultVoice", result, resultWords);
}
