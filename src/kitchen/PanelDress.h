// PanelDress: pictures that dress a panel without being part of it: while the panel is open, one
// of the dress's children shows over it, chosen by what the panel says (a won or a failed result,
// a coin goal or a customer goal); while it is closed, none does.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"

class PanelDress : public engine::Behaviour<PanelDress> {
public:
    using Look = std::function<int(engine::World&)>;

    PanelDress() = default;
    /// Follows `panel`; `look` gives the child to show while it is open (-1: none).
    PanelDress(engine::Object& panel, Look look) : panel_(panel), look_(std::move(look)) {}

    void update() override;

private:
    engine::Ref<engine::Object> panel_;
    Look look_;
};
