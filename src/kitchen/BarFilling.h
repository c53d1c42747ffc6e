// BarFilling: a seated customer's patience bar. It shrinks while the customer waits, warns when
// patience is nearly gone and sends the customer away angry when it runs out.
#pragma once

#include "platform/Component.h"

class BarFilling : public engine::Behaviour<BarFilling> {
public:
    bool BarStoper = true;    ///< the bar runs; serving and running out stop it
    bool blinkstoper = true;  ///< the red blink has not been started yet

    void update() override;

private:
    void lowPatience(engine::Object& customer);
    void leaveAngry(engine::Object& customer);
};
