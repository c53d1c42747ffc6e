// SoundWatch: plays a sound the frame a watched state comes true. Scene content lists the states
// (a ticket slot showing, a panel opening, a press on a locked button), so a scene scripted step
// by step gets its sounds without its steps knowing about them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

class SoundWatch : public engine::Behaviour<SoundWatch> {
public:
    using State = std::function<bool(engine::World&)>;
    using Clip = std::function<std::string(engine::World&)>;

    /// Plays through the source `who` (its own clip, or `clip`'s) when `state` turns true.
    void watch(State state, std::string who, Clip clip = {});

    /// What holds when the scene starts plays nothing: scene content adds the watch after the
    /// objects whose awake sets the starting states.
    void awake() override;
    void update() override;

private:
    void scheduleCheck();
    void check(bool play);

    struct Cue {
        State state;
        std::string who;
        Clip clip;
        bool was = false;
    };
    std::vector<Cue> cues_;
};
