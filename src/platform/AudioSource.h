// AudioSource: plays a named clip from the resource catalog.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    explicit AudioSource(std::string clip, float volume = 1.0f, bool loop = false)
        : clip_(std::move(clip)), volume_(volume), loop_(loop) {}

    const std::string& clip() const { return clip_; }
    void setClip(std::string clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void setVolume(float v) { volume_ = v; }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    void play();
    void playOneShot(const std::string& clip);
    /// Says `clips` one after another, as one line made of several words (cutting what it said before).
    void say(const std::vector<std::string>& clips);
    void stop();

    void start() override;
    void onDestroy() override;

private:
    std::string clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    // Read in start(), so setting it after that plays nothing.
    bool playOnAwake_ = false;
};

}  // namespace engine
