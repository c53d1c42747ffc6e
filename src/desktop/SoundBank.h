// SoundBank: synthesises every sound of the resource catalog (tones, chimes, jingles, loops of
// music, spoken words through espeak-ng) and hands them to SDL_mixer as chunks.
//
// Samples are 16-bit mono at 44100 Hz. Open the mixer with Mix_OpenAudio(SoundBank::kSampleRate,
// AUDIO_S16SYS, 2, 1024); any other device format works too, as chunks are converted on loading.
// `duration` is the exact length of every kind but Speech, whose length is that of the words.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Resources.h"

namespace desktop {

class SoundBank {
public:
    using LogFn = std::function<void(const std::string&)>;
    static constexpr int kSampleRate = 44100;

    /// `log` gets one line per problem (no mixer, no speech synthesiser); stderr when empty.
    explicit SoundBank(LogFn log = {});
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    /// Makes a chunk of every sound in `resources` for the open mixer, replacing earlier ones.
    /// False when the mixer refused one (it is logged and left out; the others still load).
    bool load(const engine::Resources& resources);
    /// Frees the chunks; call before Mix_CloseAudio.
    void unload();
    /// The chunk for the sound `name`, or nullptr when the catalog had no such sound.
    Mix_Chunk* find(std::string_view name) const;

    /// The samples of one sound, the same every time for the same definition. Needs no device.
    std::vector<int16_t> synthesize(const engine::SoundDef& def) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<float> speak(const engine::SoundDef& def) const;

    LogFn log_;
    mutable bool speechWarned_ = false;
    std::unordered_map<std::string, Mix_Chunk*, NameHash, std::equal_to<>> chunks_;
};

}  // namespace desktop
