// Progress: the keys of the preference store and the unlock rule.
#pragma once

namespace engine {
class Prefs;
}

namespace keys {
inline constexpr const char* level = "level";              ///< highest level unlocked (1..20)
inline constexpr const char* activeLevel = "ActiveLevel";  ///< the level chosen last
inline constexpr const char* demo = "Demo";                ///< 1 once the tutorial was played to its end
inline constexpr const char* rate = "rate";                ///< 1 once the rate button was pressed
inline constexpr const char* consentSet = "ConsentSet";    ///< 1 allows personalised adverts
inline constexpr const char* privacy = "Privacy";          ///< 1 once the privacy notice was confirmed
}  // namespace keys

class Progress {
public:
    /// Completing `playedLevel` opens the next one: "level" becomes playedLevel + 1 unless it was
    /// already higher, and never goes past 20.
    static void unlock(engine::Prefs& prefs, int playedLevel);
};
