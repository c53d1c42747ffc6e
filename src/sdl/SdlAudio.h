// SdlAudio: the engine's audio backend on SDL_mixer, playing the asset pack's sounds.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/Audio.h"

namespace sdl {

class AssetPack;

class SdlAudio : public engine::AudioBackend {
public:
    using LogFn = std::function<void(const std::string&)>;

    /// Opens the mixer and loads every sound of `assets` (which must outlive this); works silently
    /// without a device. `log` gets one line per problem, and one for each sound the game plays that
    /// `assets` lacks.
    SdlAudio(AssetPack& assets, LogFn log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(const std::string& clip, float volume, bool loop, const void* voice) override;
    void stop(const void* voice) override;
    void setMasterVolume(float volume) override;
    /// Pauses or resumes every sound, as when the app goes to the background.
    void setPaused(bool paused);

private:
    AssetPack& assets_;
    LogFn log_;
    bool open_ = false;
    std::set<std::string, std::less<>> missing_;  ///< sounds played that the folder lacks, told once
    std::unordered_map<const void*, int> voices_;  ///< source -> mixer channel it plays on
};

}  // namespace sdl
