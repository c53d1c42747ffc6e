// Audio: plays clips for audio sources through a backend (the desktop mixer), with a master
// volume and a mute of the player's own on top of it. Every sound played is also written to the
// log, so headless runs can check them.
#pragma once

#include <string>

namespace engine {

class Log;

/// What a runtime that makes sound provides. `voice` identifies the source, for stop().
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(const std::string& clip, float volume, bool loop, const void* voice) = 0;
    virtual void stop(const void* voice) = 0;
    virtual void setMasterVolume(float volume) = 0;
};

class Audio {
public:
    explicit Audio(Log& log) : log_(log) {}

    void setBackend(AudioBackend* backend);
    float masterVolume() const { return master_; }
    void setMasterVolume(float volume);
    /// The player's sound switch: while muted nothing is heard, whatever the master volume is set to.
    bool muted() const { return muted_; }
    void setMuted(bool on);

    /// `who` names the player in the log line ("sound: Splat (splat)").
    void play(const std::string& who, const std::string& clip, float volume, bool loop, const void* voice);
    void stop(const void* voice);

private:
    Log& log_;
    AudioBackend* backend_ = nullptr;
    float master_ = 1.0f;
    bool muted_ = false;
    void sendVolume();
};

}  // namespace engine
