// PanelVoice: says what a panel says as it comes up, for a child who cannot read it yet. The
// words are chosen as it shows (a goal or a result is filled in as its panel opens) and said by
// this object's audio source as one line, clip after clip.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {
class Object;
}

class PanelVoice : public engine::Behaviour<PanelVoice> {
public:
    using Words = std::function<std::vector<std::string>(engine::World&)>;

    engine::Ref<engine::Object> panel;
    Words words;

    void update() override;

private:
    bool shown_ = false;
};
