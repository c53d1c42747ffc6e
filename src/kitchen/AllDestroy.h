// AllDestroy: the zone at the end of the belt that clears away whatever reaches it.
#pragma once

#include "platform/Component.h"

class AllDestroy : public engine::Behaviour<AllDestroy> {
public:
    void onTriggerEnter(engine::Object& other) override;
};
