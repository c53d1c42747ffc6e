// ConveyorSweep: the end zone's tidying. The belt lays a new piece every 9.5 s and wrong drops fall
// off the screen; without this, both would pile up for as long as the game stays open.
#pragma once

#include "platform/Component.h"

class ConveyorSweep : public engine::Behaviour<ConveyorSweep> {
public:
    /// Removes belt pieces wholly left of the zone's collider and falling bodies wholly below the
    /// camera's view.
    void update() override;
};
