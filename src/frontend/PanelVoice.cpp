/*
 * Polls the panel and speaks once per change from hidden to shown.
 */
#include "frontend/PanelVoice.h"

#include "platform/AudioSource.h"
#include "platform/Object.h"

void PanelVoice::update() {
    const bool shown = panel && panel->activeInHierarchy();
    if (shown && !shown_ && words)
        if (auto* voice = object().getComponent<engine::AudioSource>()) voice->say(words(world()));
    // Stored even if nothing was said, so a missed showing is not retried.
    shown_ = shown;
}
