// DishesMove: the counter belt under a dish, carrying it towards the customers.
#pragma once

#include "platform/Component.h"

class DishesMove : public engine::Behaviour<DishesMove> {
public:
    float SpeedRoad = 2.0f;  ///< world units per second

    void awake() override;
    void fixedUpdate() override;
};
