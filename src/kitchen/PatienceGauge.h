// PatienceGauge: a framed gauge drawn over a customer's patience bar, big enough to read across
// the room, whose fill runs from green through yellow to red as the bar shrinks. It only reads the
// bar: the bar keeps its own size and colour. When the fill turns red the customer sounds worried,
// once, and the gauge goes with its customer.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class PatienceGauge : public engine::Behaviour<PatienceGauge> {
public:
    static constexpr float kWorried = 0.25f;  ///< the bar's width where the fill is red

    /// A gauge of its own, at the top of the scene, over the patience bar of `bubble`.
    static void attach(engine::Object& bubble);
    /// The fill's colour for a bar of `width` (1 is full).
    static engine::Color fillColor(float width);

    void update() override;

private:
    engine::Ref<engine::Object> bar_;
    engine::Ref<engine::Object> fill_;
    bool worried_ = false;
};
