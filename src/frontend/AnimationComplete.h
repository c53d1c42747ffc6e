// AnimationComplete: an animation end event that opens the restaurant.
#pragma once

#include "platform/Component.h"

class AnimationComplete : public engine::Behaviour<AnimationComplete> {
public:
    void NextScene();
};
