// CounterSounds: the little sounds of the counter, one named audio source each, so the restaurant
// and the tutorial play them alike and every one shows in the sound log. A scene without the
// source stays silent.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace counterSounds {

inline constexpr std::string_view tap = "TapSound";          ///< an ingredient goes on the ticket
inline constexpr std::string_view bump = "BumpSound";        ///< a full ticket or a refused press
inline constexpr std::string_view make = "MakeSound";        ///< the create button sends the order
inline constexpr std::string_view clear = "ClearSound";      ///< the ticket is cleared
inline constexpr std::string_view oops = "OopsSound";        ///< a garbage dish appears
inline constexpr std::string_view yum = "YumSound";          ///< a customer takes its dish
inline constexpr std::string_view ping = "PingSound";        ///< the customer's coin appears
inline constexpr std::string_view pay = "PaySound";          ///< the tutorial's coin is collected
inline constexpr std::string_view munch = "MunchSound";      ///< a candy is eaten
inline constexpr std::string_view worried = "WorriedSound";  ///< a customer's patience runs low
inline constexpr std::string_view grumble = "GrumbleSound";  ///< a customer leaves angry
inline constexpr std::string_view sadTune = "SadTuneSound";  ///< a shift is lost
inline constexpr std::string_view restock = "RestockSound";  ///< an ingredient is bought again
inline constexpr std::string_view panel = "PanelSound";      ///< a panel opens or closes
inline constexpr std::string_view page = "PageSound";        ///< the recipe book turns a page
inline constexpr std::string_view wellDone = "WellDoneSound";  ///< the tutorial is finished

/// The tap of ingredient `code` ("A".."L"): each ingredient has its own note.
std::string tapClip(std::string_view code);

/// True in the frame the pointer goes down on a button that cannot be pressed now.
bool pressRefused(engine::World& world);

/// Plays the clip of the source `who`.
void play(engine::World& world, std::string_view who);
/// Plays `clip` through the source `who`.
void play(engine::World& world, std::string_view who, const std::string& clip);

}  // namespace counterSounds
