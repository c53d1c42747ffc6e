// TableMove: a table top sliding along the counter without end.
#pragma once

#include "platform/Component.h"

class TableMove : public engine::Behaviour<TableMove> {
public:
    void awake() override;
};
