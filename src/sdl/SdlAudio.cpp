#include "sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "sdl/AssetPack.h"

namespace sdl {

/// The rate the sounds are baked at; any other device format works too, as chunks are converted on loading.
constexpr int kMixRate = 44100;

SdlAudio::SdlAudio(AssetPack& assets, LogFn log) : assets_(assets), log_(std::move(log)) {
    if (!log_) log_ = [](const std::string&) {};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(kMixRate, AUDIO_S16SYS, 2, 1024) != 0) {
        log_(std::string("no sound: ") + SDL_GetError());
        return;
    }
    open_ = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0)
        bytesPerSecond_ = rate * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    Mix_AllocateChannels(32);
    if (std::string error; !assets_.loadSounds(error)) log_("sound: " + error);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    assets_.unloadSounds();
    Mix_CloseAudio();
}

namespace {
int mixVolume(float volume) { return static_cast<int>(std::lround(MIX_MAX_VOLUME * std::clamp(volume, 0.0f, 1.0f))); }
}  // namespace

void SdlAudio::play(const std::string& clip, float volume, bool loop, const void* voice, engine::Bus bus) {
    if (!open_) return;
    Mix_Chunk* chunk = assets_.sound(clip);
    if (!chunk) {
        // A sound listed but not loaded was told of when the sounds loaded.
        if (!assets_.hasSound(clip) && missing_.insert(clip).second)
            log_("sound: the asset folder has no \"" + clip + "\"");
        return;
    }
    if (voice) stop(voice);
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return;
    const bool music = bus == engine::Bus::Music;
    Mix_Volume(channel, mixVolume(music ? volume * musicGain_ : volume));
    // The mixer hands out channels whose sound has ended: a source that played there before no
    // longer owns it, so stopping that source must not cut this sound.
    std::erase_if(voices_, [channel](const auto& entry) { return entry.second == channel; });
    if (voice) voices_[voice] = channel;
    if (music)
        music_[channel] = volume;
    else
        music_.erase(channel);
}

void SdlAudio::setMusicGain(float gain) {
    musicGain_ = gain;
    if (!open_) return;
    for (const auto& [channel, volume] : music_)
        if (Mix_Playing(channel)) Mix_Volume(channel, mixVolume(volume * gain));
}

float SdlAudio::length(const std::string& clip) const {
    Mix_Chunk* chunk = open_ && bytesPerSecond_ > 0 ? assets_.sound(clip) : nullptr;
    return chunk ? static_cast<float>(chunk->alen) / static_cast<float>(bytesPerSecond_) : -1.0f;
}

void SdlAudio::stop(const void* voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (open_) Mix_HaltChannel(it->second);
    voices_.erase(it);
}

void SdlAudio::setMasterVolume(float volume) {
    if (!open_) return;
    // Channels keep their own level; the master scales the mixer's output.
    Mix_MasterVolume(static_cast<int>(std::lround(MIX_MAX_VOLUME * volume)));
}

void SdlAudio::setPaused(bool paused) {
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace sdl
