// MainMenuScene: scene 0, the main menu, and the music player it shares with the program.
#pragma once

namespace engine {
class Object;
class World;
}  // namespace engine

void buildMainMenu(engine::World& world);

/// The advert facade "MobAdsNetwork" with its settings; the first one made is kept across scene loads.
engine::Object& addAdvertFacade(engine::World& world);
/// The music player "BgSoundController": a looping, playing music source. The program makes the
/// one that is kept; the main menu brings a copy that gives way to it.
engine::Object& addBackgroundMusic(engine::World& world);
