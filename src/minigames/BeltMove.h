// BeltMove: runs a piece of the conveyor belt right to left, at the speed the items ride it.
#pragma once

#include "platform/Component.h"

class BeltMove : public engine::Behaviour<BeltMove> {
public:
    float SpeedRoad = 1.0f;  ///< units a second

    void update() override;
};
