// TableMove: a table top sliding along the counter without end.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class TableMove : public engine::Behaviour<TableMove> {
public:
    /// Where the table slides to from its place, and back to start again: one unit a second.
    static constexpr engine::Vec3 kSlideTo{17.36f, -0.583f, 0.0f};

    void awake() override;
};
