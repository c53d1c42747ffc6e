/*
 * Compares the panel's visibility with the last state seen and acts only on a change, so the voice
 * plays once per opening.
 */
#include "frontend/PanelShade.h"

#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/Object.h"

void PanelShade::follow() {
    const auto* picture = panel ? panel->getComponent<engine::Image>() : nullptr;
    // A panel without an Image counts as opaque.
    const bool shown = panel && panel->activeInHierarchy() && (!picture || picture->color().a > 0.0f);
    if (shown == shown_) return;
    shown_ = shown;
    for (int i = 0; i < object().childCount(); ++i)
        if (engine::Object* part = object().child(i)) part->setActive(shown);
    if (shown && voice) voice->play();
}
