// The restaurant's templates and lively counter pieces, built for the restaurant scene.
#pragma once

#include <array>
#include <vector>

#include "platform/Math.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace restaurant {

/// Where a customer's parts sit relative to it, in the templates and in the pictures drawn to fit.
inline constexpr engine::Vec2 kFaceAt{0.0f, 0.55f};
inline constexpr engine::Vec2 kBarAt{0.0f, -0.5f};
inline constexpr engine::Vec2 kBarSize{1.0f, 0.16f};
/// The customers, each with its own pictures under "GamePlay/Customers/" + name.
inline constexpr std::array<const char*, 5> kCharacters{"Sunny", "Bear", "Kitty", "Frog", "Panda"};

/// Customer templates (at least one), each with the node layout customer arrival expects:
/// root sprite, child 0 usual look, 1 impatient look, 2 blink overlay, 3 order bubble (child 0
/// dish picture, child 1 patience bar of size (1.0, 0.16)), 4 low-patience marker.
std::vector<engine::Object*> makeCustomerTemplates(engine::World& world);
/// The dish template: sprite, physics body, trigger area, belt mover and serving behaviour.
engine::Object& makeDishTemplate(engine::World& world);
/// The coin template: sprite and coin collection.
engine::Object& makeCoinTemplate(engine::World& world);
/// The end-of-belt zone "AllDestroy" beyond the last place, a sliding table and blinking lights.
void addCounterLife(engine::World& world);
/// Pictures and sounds of customers, coins, candies and the counter's lively pieces.
void addCustomerArt(engine::World& world);

}  // namespace restaurant
