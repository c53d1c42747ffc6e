#include "sdl/SdlAudio.h"

#include <SDL.h>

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
    Mix_AllocateChannels(32);
    if (std::string error; !assets_.loadSounds(error)) log_("sound: " + error);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    assets_.unloadSounds();
    Mix_CloseAudio();
}

void SdlAudio::play(const std::string& clip, float volume, bool loop, const void* voice) {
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
    Mix_Volume(channel, static_cast<int>(std::lround(MIX_MAX_VOLUME * volume)));
    // The mixer hands out channels whose sound has ended: a source that played there before no
    // longer owns it, so stopping that source must not cut this sound.
    std::erase_if(voices_, [channel](const auto& entry) { return entry.second == channel; });
    if (voice) voices_[voice] = channel;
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
