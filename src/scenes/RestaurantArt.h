// RestaurantArt: the restaurant's pictures (counter, belt, ingredients, salads, buttons, panels)
// and the sounds several scenes share: the reward fanfares "Task1".."Task12" and the cheers
// "Front1".."Front11".
#pragma once

#include <string>

#include "platform/Math.h"

namespace engine {
class Object;
class World;
}  // namespace engine

/// Registers the restaurant's pictures.
void addRestaurantArt(engine::World& world);
/// Registers the shared sounds.
void addCommonSounds(engine::World& world);
/// The result fanfare's objects: the sound sources "Task"1..12 and "Front"1..11 under "Fanfare",
/// and the particle effect "Rainbow" at `rainbowAt`, played over the result panel's card `card`
/// and under the panel's words and buttons.
void addFanfare(engine::World& world, engine::Vec3 rainbowAt, int rainbowParticles, engine::Object& card);

namespace restaurantArt {
inline constexpr int ingredientCount = 12;
inline constexpr int fanfareCount = 12;  ///< "Task1".."Task12"
inline constexpr int cheerCount = 11;    ///< "Front1".."Front11"
/// A fanfare and the coin are played a little down, so the voices stay above every effect.
inline constexpr float fanfareVolume = 0.7f;
inline constexpr float coinVolume = 0.7f;
/// The code of ingredient k (1..12): "A".."L".
std::string ingredientCode(int k);
/// "GamePlay/Ingredients/" followed by the code of ingredient k.
std::string ingredientPicture(int k);
}  // namespace restaurantArt
