// SoundSwitch: the main menu's sound button. It mutes music and sounds on top of the master
// volume that pausing sets, so resuming a shift never brings the sound back; the choice is kept
// in the preference store and applied again at the next start.
#pragma once

#include "platform/Component.h"

namespace engine {
class World;
}

class SoundSwitch : public engine::Behaviour<SoundSwitch> {
public:
    static constexpr const char* key = "SoundOff";  ///< 1 while the player has turned the sound off
    static constexpr const char* onPicture = "MainMenu/SoundOn";
    static constexpr const char* offPicture = "MainMenu/SoundOff";

    /// Mutes the world's audio or not, as the store says.
    static void apply(engine::World& world);

    void awake() override;
    /// The button's click: sound off if it was on, on if it was off.
    void Toggle();

private:
    void show();
};
