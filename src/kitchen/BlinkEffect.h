// BlinkEffect: a customer's blink overlay. It twinkles white while the customer waits and, once
// patience runs low, switches for good to a slow red blink.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class BlinkEffect : public engine::Behaviour<BlinkEffect> {
public:
    /// The red of impatience, shared by the blinks and the patience bar.
    static constexpr engine::Color kRed{1.0f, 0.5725f, 0.5725f, 1.0f};

    float time = 0.0f;  ///< the last random wait of the white blink

    void awake() override;
    /// The white blink, round after round until it is stopped.
    engine::Sequence blinkEffect();
    /// Stops the white blink and starts the red one.
    engine::Sequence RedBlinkCall();
    /// The red blink, round after round for as long as the customer stays.
    engine::Sequence blinkEffectRed();

private:
    void paint(engine::Color color);

    engine::SequenceId white_ = 0;  ///< the white blink's sequence
};
