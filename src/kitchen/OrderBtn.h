// OrderBtn: one ingredient button. A press puts its code on the order ticket and spends one unit
// of its stock; its restock button on the order panel refills the stock for 5 coins.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

class GamePlay;

class OrderBtn : public engine::Behaviour<OrderBtn> {
public:
    std::int32_t OrderNumberDecrease = 0;  ///< units left, 0..10, always shown on the label (child 0)

    void awake() override;

    /// The button's click: `GenerateNumber` is its ingredient code ("A" to "L").
    void GenerateItemBtn(std::string GenerateNumber);
    /// The click of this ingredient's restock button.
    void OrderFilling();

private:
    void setStock(std::int32_t units);
    GamePlay* gamePlay() const;
};
