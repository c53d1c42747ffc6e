#include "kitchen/PanelDress.h"

#include "platform/Object.h"
#include "platform/World.h"

void PanelDress::update() {
    engine::Object* panel = world().findAny(panel_);
    const bool open = panel && panel->activeInHierarchy();
    const int shown = open && look_ ? look_(world()) : -1;
    for (int i = 0; i < object().childCount(); ++i)
        if (engine::Object* look = object().child(i)) look->setActive(i == shown);
}
