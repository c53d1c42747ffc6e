#include "frontend/PanelShade.h"

#include "platform/AudioSource.h"
#include "platform/Object.h"

void PanelShade::follow() {
    const bool shown = panel && panel->activeInHierarchy();
    if (shown == shown_) return;
    shown_ = shown;
    for (int i = 0; i < object().childCount(); ++i)
        if (engine::Object* part = object().child(i)) part->setActive(shown);
    if (shown && voice) voice->play();
}
