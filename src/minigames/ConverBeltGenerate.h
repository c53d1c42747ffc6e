// ConverBeltGenerate: keeps the belt endless by laying a new piece at its right end every 9.5 s,
// the time a piece takes to ride its own length.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace engine {
class Object;
}

class ConverBeltGenerate : public engine::Behaviour<ConverBeltGenerate> {
public:
    engine::Ref<engine::Object> Belts;  ///< scene: the belt piece template

    /// Where each piece is laid: just past the screen's right edge.
    static constexpr engine::Vec3 kLayAt{9.598f, 0.14f, 0.33f};
    /// A piece is laid every period: the time a piece takes to ride its own length.
    static constexpr float kPeriod = 9.5f;

    void start() override;
    void BeltGen();
};
