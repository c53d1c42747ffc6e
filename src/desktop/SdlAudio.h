// SdlAudio: the engine's audio backend on SDL_mixer, playing the sound bank's chunks.
#pragma once

#include <unordered_map>

#include "desktop/SoundBank.h"
#include "platform/Audio.h"

namespace desktop {

class SdlAudio : public engine::AudioBackend {
public:
    /// Opens the mixer and loads every sound of `resources`; works silently without a device.
    SdlAudio(const engine::Resources& resources, SoundBank::LogFn log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(const std::string& clip, float volume, bool loop, const void* voice) override;
    void stop(const void* voice) override;
    void setMasterVolume(float volume) override;
    /// Pauses or resumes every sound, as when the app goes to the background.
    void setPaused(bool paused);

private:
    SoundBank bank_;
    bool open_ = false;
    std::unordered_map<const void*, int> voices_;  ///< source -> mixer channel it plays on
};

}  // namespace desktop
