// GameSetup: what the program does once before the first scene, whatever runtime it chose:
// the game's pictures, sounds and scenes, the fields tools may read, and the persistent objects.
#pragma once

namespace engine {
class World;
}

namespace game {

/// What every runtime and test does once the store is in place, in order: registers the game's
/// class-level fields for tools, adds the art and sound catalog and every scene builder, and
/// creates the objects that live across scene loads (the advert facade, the music).
void prepare(engine::World& world);
/// The scene the game opens on when no option says otherwise.
int firstScene();
/// Scenes 0 to sceneCount() - 1 exist; there are no others.
int sceneCount();

}  // namespace game
