#include "kitchen/SoundWatch.h"

#include "kitchen/CounterSounds.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/World.h"

void SoundWatch::watch(State state, std::string who, Clip clip) {
    cues_.push_back({std::move(state), std::move(who), std::move(clip)});
}

void SoundWatch::awake() {
    check(false);
    scheduleCheck();
}

void SoundWatch::update() {
    scheduleCheck();
}

void SoundWatch::scheduleCheck() {
    // Read after the frame's tweens, where scripted walks end: an empty tween started now
    // completes at the end of the next frame, after every tween older than it.
    engine::Object& self = object();
    engine::tween::localMove(self, self.localPosition(), 0.0f).onComplete(*this, [this] { check(true); });
}

void SoundWatch::check(bool play) {
    engine::World& w = world();
    for (Cue& cue : cues_) {
        const bool now = cue.state(w);
        if (play && now && !cue.was) {
            if (cue.clip)
                counterSounds::play(w, cue.who, cue.clip(w));
            else
                counterSounds::play(w, cue.who);
        }
        cue.was = now;
    }
}
