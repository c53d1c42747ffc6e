// RestaurantVoices: the restaurant's panels said aloud. The target box says the level's goal
// ("Today's goal: five hundred coins"), one clip a level; the result panel says how the shift
// went and its count ("Level complete! You earned six hundred twenty coins"), from a few words
// and the spoken numbers.
#pragma once

namespace engine {
class Object;
class World;
}  // namespace engine

/// Registers the goals' and the results' clips.
void addRestaurantVoiceClips(engine::World& world);
/// The voices "GoalVoice" and "ResultVoice", each saying its panel as it opens.
void addRestaurantVoices(engine::World& world, engine::Object& targetBox, engine::Object& result);
