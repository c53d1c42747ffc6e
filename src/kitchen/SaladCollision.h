// SaladCollision: serving. A dish on the belt that touches a seated customer who ordered that
// very salad is taken: it stops, slides onto the customer's spot, and a coin appears beside it.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class SaladCollision : public engine::Behaviour<SaladCollision> {
public:
    engine::Ref<engine::Object> temp_Coins;  ///< the coin created for this dish

    void onTriggerEnter(engine::Object& other) override;

private:
    void createCoin();
};
