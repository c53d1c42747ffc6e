// Items: carries a conveyor item along the belt, right to left, until a finger takes it off.
#pragma once

#include "platform/Component.h"

class Items : public engine::Behaviour<Items> {
public:
    float SpeedRoad = 1.0f;  ///< units a second

    void update() override;
};
