// BlinkingEffect: a light on the counter that blinks on and off at random, white or red.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class BlinkingEffect : public engine::Behaviour<BlinkingEffect> {
public:
    bool ChangeClr = false;  ///< scene: true blinks in the red tint, false in white
    float time = 0.0f;       ///< the last random wait

    void awake() override;
    /// The blinking, round after round for as long as the light lives.
    engine::Sequence blinkEffect();

private:
    void paint(engine::Color tint, float alpha);
};
