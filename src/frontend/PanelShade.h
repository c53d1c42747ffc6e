// PanelShade: what a panel brings with it, such as the shade over the screen beneath it and the
// card it sits on, or a lock over a whole page as big as the small lock the game shows for it:
// the shade's own children. They show exactly while the panel shows (active, and not made clear);
// as the panel comes up, the shade's voice (if it has one) says what the panel says.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

class PanelShade : public engine::Behaviour<PanelShade> {
public:
    engine::Ref<engine::Object> panel;
    engine::Ref<engine::AudioSource> voice;

    void awake() override { follow(); }
    void update() override { follow(); }

private:
    void follow();
    bool shown_ = true;  ///< the children are built shown
};
