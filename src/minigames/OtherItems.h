// OtherItems: the end of the belt. Whatever rides into it is gone, without penalty.
#pragma once

#include "platform/Component.h"

class OtherItems : public engine::Behaviour<OtherItems> {
public:
    void onTriggerEnter(engine::Object& other) override;
};
