// SoundBank: synthesises the sounds of the resource catalog (tones, chimes, jingles, loops of
// music, spoken words through espeak-ng). The bake writes them as Ogg Vorbis files for SDL_mixer.
//
// Samples are 16-bit mono at 44100 Hz. Open the mixer with Mix_OpenAudio(SoundBank::kSampleRate,
// AUDIO_S16SYS, 2, 1024); any other device format works too, as chunks are converted on loading.
// `duration` is the exact length of every kind but Speech, whose length is that of the words.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace bake {

class SoundBank {
public:
    using LogFn = std::function<void(const std::string&)>;
    static constexpr int kSampleRate = 44100;

    /// `log` gets one line per problem (no speech synthesiser); stderr when empty.
    explicit SoundBank(LogFn log = {});

    /// The samples of one sound, the same every time for the same definition. Needs no device.
    std::vector<int16_t> synthesize(const engine::SoundDef& def) const;
    /// `samples` as an Ogg Vorbis file (mono at kSampleRate, variable rate of about 100 kbit/s); it
    /// decodes to exactly as many samples. Empty when the encoder refuses.
    static std::vector<Uint8> oggFile(const std::vector<int16_t>& samples);

private:
    std::vector<float> speak(const engine::SoundDef& def) const;

    LogFn log_;
    mutable bool speechWarned_ = false;
};

}  // namespace bake
