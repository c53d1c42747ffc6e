// BgSoundController: the one music player of the run. The first one kept survives scene loads;
// a copy that comes with a scene removes itself before it plays a note.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {
class Object;
}

class BgSoundController : public engine::Behaviour<BgSoundController> {
public:
    /// The music object kept, or empty.
    static inline engine::Ref<engine::Object> instance;

    void awake() override;
};
