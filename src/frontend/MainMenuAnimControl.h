// MainMenuAnimControl: the title's second stage, started by the first stage's end events.
#pragma once

#include "platform/Component.h"

class MainMenuAnimControl : public engine::Behaviour<MainMenuAnimControl> {
public:
    /// The salad word's event: "SaladText" goes on with its state "BarText2Anim".
    void SaladSecondAnim();
    /// The bar word's event: "BarText" goes on with its state "SaladText2Anim".
    void BarSecondAnim();
};
