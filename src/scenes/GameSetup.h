// GameSetup: what the program does once before the first scene, whatever runtime it chose:
// the game's pictures, sounds and scenes, the fields tools may read, and the persistent objects.
#pragma once

namespace engine {
class World;
}

namespace game {

/// Registers the game's class-level fields with engine::Fields (idempotent).
void registerFields();
/// Adds the art and sound catalog and every scene builder to the world.
void install(engine::World& world);
/// Creates the objects that live across scene loads (the advert facade, the music).
void createPersistentObjects(engine::World& world);
/// All of the above, in order: what every runtime and test does once the store is in place.
void prepare(engine::World& world);
/// The scene the game opens on when no option says otherwise.
int firstScene();

}  // namespace game
