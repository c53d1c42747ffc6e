// BackKeyPress: the back key presses a button on the screen, as a finger would: the first of its
// buttons that a press could reach now (shown, interactable and on top where it sits). When none
// can be reached, the back key does nothing here.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {
class Object;
}  // namespace engine

class BackKeyPress : public engine::Behaviour<BackKeyPress> {
public:
    /// The buttons the back key presses, the first reachable one wins.
    std::vector<engine::Ref<engine::Object>> buttons;

    void update() override;

private:
    bool reachable(engine::Object& button) const;
};
