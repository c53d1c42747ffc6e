/*
 * Sets every child's active flag on each update, so -1, matching no index, hides them all.
 */
#include "kitchen/PanelDress.h"

#include "platform/Object.h"
#include "platform/World.h"

void PanelDress::update() {
    const bool open = panel_ && panel_->activeInHierarchy();
    const int shown = open && look_ ? look_(world()) : -1;
    for (int i = 0; i < object().childCount(); ++i)
        if (engine::Object* look = object().child(i)) look->setActive(i == shown);
}
