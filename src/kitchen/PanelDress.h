// PanelDress: pictures that dress a panel without being part of it: while the panel is open, one
// of the dress's children shows over it, chosen by what the panel says (a won or a failed result,
// a coin goal or a customer goal); while it is closed, none does.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

class PanelDress : public engine::Behaviour<PanelDress> {
public:
    using Look = std::function<int(engine::World&)>;

    PanelDress() = default;
    /// Follows the panel named `panel`; `look` gives the child to show while it is open (-1: none).
    PanelDress(std::string panel, Look look) : panel_(std::move(panel)), look_(std::move(look)) {}

    void update() override;

private:
    std::string panel_;
    Look look_;
};
