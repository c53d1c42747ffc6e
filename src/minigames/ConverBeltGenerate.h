// ConverBeltGenerate: keeps the belt endless by laying a new piece at its right end every 9.5 s,
// the time a piece takes to ride its own length.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace engine {
class Object;
}

class ConverBeltGenerate : public engine::Behaviour<ConverBeltGenerate> {
public:
    engine::Ref<engine::Object> Belts;  ///< scene: the belt piece template

    void start() override;
    void BeltGen();
};
