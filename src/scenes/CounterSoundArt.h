// CounterSoundArt: the counter's little sounds (a tap for each ingredient, a bump, whooshes, a
// ping, a munch and the customers' sung "uh-oh", "yum", worry and grumble, a sad tune for a lost
// shift), their audio sources, and what makes them play in the restaurant and the tutorial.
#pragma once

namespace engine {
class World;
}

/// Registers the clips.
void addCounterSoundClips(engine::World& world);
/// The restaurant's sources, and the bump for a press on a locked button.
void addRestaurantSounds(engine::World& world);
/// The tutorial's sources, and a watch on its steps that plays the restaurant's sounds for them.
void addTutorialSounds(engine::World& world);
/// The sad tune's source alone, for a mini game that is lost.
void addSadTuneSound(engine::World& world);
