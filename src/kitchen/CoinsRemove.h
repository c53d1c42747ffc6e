// CoinsRemove: the coin beside a served customer. Tapping it completes the sale: the customer
// pays by its patience, counts as served and leaves for the next one.
#pragma once

#include "platform/Component.h"

class CoinsRemove : public engine::Behaviour<CoinsRemove> {
public:
    void update() override;

private:
    void collect(engine::Object& dish, engine::Object& customer, engine::Object& bubble);
};
