// Sound synthesis, one function a kind: each writes floats in -1..1 and the end of synthesize()
// brings every sound to the same moderate peak, so no clip is much louder than another.
#include "bake/SoundBank.h"

#include <vorbis/vorbisenc.h>

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <mutex>
#include <numeric>
#include <numbers>
#include <string_view>

namespace bake {

namespace {

using Kind = engine::SoundDef::Kind;
using Samples = std::vector<float>;

constexpr float kRate = static_cast<float>(SoundBank::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

size_t sampleAt(float seconds) {
    return static_cast<size_t>(std::lround(std::max(0.0f, seconds) * kRate));
}
size_t samplesFor(float seconds) {
    return std::max<size_t>(1, sampleAt(seconds));
}
float semitones(float base, float steps) {
    return base * std::exp2(steps / 12.0f);
}

/// Raised-cosine fades at both ends: every clip starts and ends at exactly zero, so none clicks.
void softEnds(Samples& s, float attack, float release) {
    const size_t in = std::min(s.size() / 2, samplesFor(attack));
    const size_t out = std::min(s.size() / 2, samplesFor(release));
    for (size_t i = 0; i < in; ++i) s[i] *= 0.5f - 0.5f * std::cos(kTwoPi * 0.5f * i / in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kTwoPi * 0.5f * i / out);
}

/// Noise that is the same on every run, so a sound is a pure function of its definition.
class Noise {
public:
    explicit Noise(int seed) : state_(0x9E3779B9u ^ static_cast<uint32_t>(seed) * 2654435761u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

/// A waveform as harmonic amplitudes: few, falling harmonics keep every voice soft and alias-free.
using Timbre = std::array<float, 6>;
constexpr Timbre kWarm{1, 0.25f, 0.1f, 0, 0, 0};
constexpr Timbre kMellow{1, 0.15f, 0.3f, 0.05f, 0.12f, 0};  // between triangle and square
constexpr Timbre kBright{1, 0.2f, 0.33f, 0.1f, 0.2f, 0.06f};
constexpr Timbre kReed{1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f};  // a saw's first harmonics

/// sin(2 pi turns) for turns >= 0, from a table: synthesis needs it per sample, per harmonic, per
/// note, and a minute of music is millions of calls.
float sine(float turns) {
    constexpr int kSize = 4096;
    static const std::array<float, kSize + 1> table = [] {
        std::array<float, kSize + 1> t{};
        for (int i = 0; i <= kSize; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
        return t;
    }();
    const float x = (turns - static_cast<float>(static_cast<int64_t>(turns))) * kSize;
    const int i = static_cast<int>(x);
    return table[i] + (table[i + 1] - table[i]) * (x - static_cast<float>(i));
}

/// Phase in turns, kept in 0..1 so long sounds stay as precise as short ones.
struct Phase {
    float turns = 0.0f;
    float advance(float freq) {
        const float now = turns;
        turns += freq / kRate;
        turns -= static_cast<float>(static_cast<int>(turns));
        return now;
    }
};

/// The timbre at `turns` of a note of `freq`; harmonics past half the sample rate would fold
/// back as harsh inharmonic tones, so they are left out.
float wave(const Timbre& timbre, float turns, float freq) {
    float v = 0.0f;
    for (size_t h = 0; h < timbre.size() && freq * static_cast<float>(h + 1) < kRate * 0.5f; ++h) {
        if (timbre[h] != 0.0f) v += timbre[h] * sine(turns * static_cast<float>(h + 1));
    }
    return v;
}

/// One note added into `out` from `start` for `length` samples (wrapping past the end when
/// `wrap`): quick attack, decay towards `sustain` at `decayRate` per second, a short release.
struct Note {
    float freq = 440.0f;
    float amp = 1.0f;
    float attack = 0.008f;
    float release = 0.03f;
    float decayRate = 3.0f;
    float sustain = 0.0f;
    const Timbre* timbre = &kWarm;
};

void addNote(Samples& out, size_t start, size_t length, const Note& n, bool wrap) {
    const size_t attack = std::max<size_t>(1, samplesFor(n.attack));
    const size_t release = std::min(length / 2, samplesFor(n.release));
    const float fall = std::exp(-n.decayRate / kRate);
    float decay = 1.0f;
    Phase phase;
    for (size_t i = 0; i < length; ++i, decay *= fall) {
        const size_t at = wrap ? (start + i) % out.size() : start + i;
        if (at >= out.size()) break;
        float env = n.sustain + (1.0f - n.sustain) * decay;
        if (i < attack) env *= static_cast<float>(i) / attack;
        if (i + release >= length && release > 0) env *= static_cast<float>(length - 1 - i) / release;
        out[at] += n.amp * env * wave(*n.timbre, phase.advance(n.freq), n.freq);
    }
}

Samples tone(float pitch, size_t n) {
    Samples s(n);
    Phase phase;
    for (size_t i = 0; i < n; ++i) s[i] = wave(kWarm, phase.advance(pitch), pitch);
    softEnds(s, 0.01f, std::min(0.1f, 0.4f * n / kRate));
    return s;
}

// Bell partials are inharmonic; the high ones die first, which is what makes it ring.
Samples chime(float pitch, size_t n) {
    constexpr std::array<float, 5> ratio{1.0f, 2.76f, 5.40f, 8.93f, 1.003f};
    constexpr std::array<float, 5> level{1.0f, 0.45f, 0.25f, 0.12f, 0.6f};
    const float decay = std::log(100.0f) / (n / kRate);  // the fundamental falls 40 dB by the end
    std::array<float, ratio.size()> amp = level, fall{};
    std::array<Phase, ratio.size()> phase{};
    for (size_t p = 0; p < ratio.size(); ++p) {
        fall[p] = std::exp(-decay * (p < 4 ? 1.0f + static_cast<float>(p) : 1.0f) / kRate);
        if (pitch * ratio[p] >= kRate * 0.5f) amp[p] = 0.0f;  // would alias
    }
    Samples s(n);
    for (size_t i = 0; i < n; ++i) {
        float v = 0.0f;
        for (size_t p = 0; p < ratio.size(); ++p) {
            v += amp[p] * sine(phase[p].advance(pitch * ratio[p]));
            amp[p] *= fall[p];
        }
        s[i] = v;
    }
    softEnds(s, 0.002f, 0.02f);
    return s;
}

// A gentle "not quite": a low reedy note that sags in pitch and wavers.
Samples buzz(float pitch, size_t n) {
    Samples s(n);
    Phase phase, wobble;
    for (size_t i = 0; i < n; ++i) {
        const float sag = 1.0f - 0.15f * static_cast<float>(i) / n;
        const float vibrato = 1.0f + 0.03f * sine(wobble.advance(7.0f));
        const float freq = pitch * sag * vibrato;
        s[i] = wave(kReed, phase.advance(freq), freq);
    }
    softEnds(s, 0.015f, std::min(0.12f, 0.4f * n / kRate));
    return s;
}

Samples click(float pitch, size_t n, int variant) {
    Samples s(n);
    Noise noise(variant);
    const float freq = std::clamp(pitch * 3.0f, 800.0f, 6000.0f);
    Phase phase;
    for (size_t i = 0; i < n; ++i) {
        const float t = i / kRate;
        s[i] =
            std::exp(-t / 0.004f) * (sine(phase.advance(freq)) + 0.3f * noise.next() * std::exp(-t / 0.001f));
    }
    softEnds(s, 0.0005f, 0.002f);
    return s;
}

// Two quick bright notes a fourth apart; one running phase, so the jump in pitch is smooth.
Samples coin(float pitch, size_t n) {
    Samples s(n);
    const size_t first = std::min(n / 4, samplesFor(0.09f));
    const float fall = std::exp(-std::log(100.0f) / (n - first + 1));  // 40 dB down by the end
    Phase phase;
    float env = 1.0f;
    for (size_t i = 0; i < n; ++i) {
        const bool second = i >= first;
        if (second) env *= fall;
        const float freq = second ? semitones(pitch, 5) : pitch;
        s[i] = (second ? env : 0.8f) * wave(kBright, phase.advance(freq), freq);
    }
    softEnds(s, 0.003f, 0.02f);
    return s;
}

// A bubble: a quick upward sweep that dies in a few tens of milliseconds.
Samples pop(float pitch, size_t n) {
    Samples s(n);
    Phase phase;
    for (size_t i = 0; i < n; ++i) {
        const float t = i / kRate;
        s[i] = std::exp(-t / 0.03f) *
               sine(phase.advance(pitch * (0.6f + 1.4f * (1.0f - std::exp(-t / 0.012f)))));
    }
    softEnds(s, 0.001f, 0.01f);
    return s;
}

// Noise through a band-pass that sweeps up (odd variants: down) across the sound.
Samples whoosh(float pitch, size_t n, int variant) {
    Samples s(n);
    Noise noise(variant);
    const float low = std::max(80.0f, pitch * 0.4f), high = std::min(6000.0f, pitch * 5.0f);
    const bool down = variant % 2 != 0;
    float lp = 0.0f, bp = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / n;
        const float sweep = down ? 1.0f - x : x;
        const float centre = low * std::pow(high / low, sweep);
        const float f = 2.0f * std::sin(kTwoPi * 0.5f * centre / kRate);
        const float hp = noise.next() - lp - 0.7f * bp;
        bp += f * hp;
        lp += f * bp;
        const float swell = sine(0.5f * x);
        s[i] = swell * swell * bp;
    }
    softEnds(s, 0.01f, 0.02f);
    return s;
}

// The counter's little voices ("uh-oh", "yum", a worried wobble, a grumble, a sad tune): one
// sung, mellow voice for them all, so they sound like one family. Notes slide into each other as
// a voice does; a slow vibrato keeps them from sounding like a machine.
struct Sung {
    float semis;  // above the base pitch
    float beats;
};

const std::vector<std::vector<Sung>>& motifs() {
    static const std::vector<std::vector<Sung>> list{
        {{0, 1}, {-4, 1.6f}},                            // oops: a falling third, "uh-oh"
        {{0, 0.8f}, {5, 0.6f}, {9, 1.4f}},               // yum: rising, pleased
        {{0, 0.5f}, {-1, 0.5f}, {0, 0.5f}, {-1, 1.2f}},  // worried: a wobble
        {{0, 0.8f}, {-2, 0.6f}, {-5, 1.6f}},             // grumble: low and falling
        {{7, 1}, {5, 1}, {3, 1}, {2, 1}, {0, 3}},        // sad tune: a gentle minor fall
    };
    return list;
}

Samples motif(float pitch, size_t n, int variant) {
    const std::vector<Sung>& tune = motifs()[static_cast<size_t>(variant) % motifs().size()];
    const float beat = (n / kRate) / std::accumulate(tune.begin(), tune.end(), 0.0f,
                                                     [](float sum, const Sung& note) { return sum + note.beats; });
    const float glide = 1.0f - std::exp(-1.0f / (0.03f * kRate));
    Samples s(n);
    Phase phase, wobble;
    float freq = semitones(pitch, tune.front().semis);
    float at = 0.0f;
    for (size_t k = 0; k < tune.size(); ++k) {
        const bool last = k + 1 == tune.size();
        const size_t start = sampleAt(at * beat);
        at += tune[k].beats;
        const size_t end = last ? n : std::min(n, sampleAt(at * beat));
        const float target = semitones(pitch, tune[k].semis);
        const float length = static_cast<float>(end - start) / kRate;
        for (size_t i = start; i < end; ++i) {
            const float t = static_cast<float>(i - start) / kRate;
            freq += (target - freq) * glide;
            // Each note swells in; between notes the voice dips a little, the last one fades away.
            float env = std::min(1.0f, t / 0.02f);
            env *= last ? std::exp(-1.5f * t / std::max(0.05f, length)) : 0.8f + 0.2f * std::exp(-8.0f * t);
            if (!last) env *= 0.7f + 0.3f * std::min(1.0f, (length - t) / 0.03f);
            const float sung = freq * (1.0f + 0.012f * sine(wobble.advance(5.5f)));
            s[i] = env * wave(kMellow, phase.advance(sung), sung);
        }
    }
    softEnds(s, 0.01f, 0.06f);
    return s;
}

// Three quick bites: a soft thump under a crunch of band-passed noise, each smaller than the last.
Samples munch(float pitch, size_t n, int variant) {
    constexpr int kBites = 3;
    Samples s(n);
    Noise noise(variant);
    const size_t every = n / kBites;
    const float f = 2.0f * std::sin(kTwoPi * 0.5f * std::min(pitch, 6000.0f) / kRate);
    for (int b = 0; b < kBites; ++b) {
        float lp = 0.0f, bp = 0.0f;
        Phase thump;
        const float size = 1.0f - 0.2f * static_cast<float>(b);
        for (size_t i = 0; i < every * 3 / 4; ++i) {
            const size_t at = static_cast<size_t>(b) * every + i;
            if (at >= n) break;
            const float t = i / kRate;
            const float hp = noise.next() - lp - 0.8f * bp;
            bp += f * hp;
            lp += f * bp;
            s[at] = size * (std::exp(-t / 0.03f) * bp + 0.6f * std::exp(-t / 0.02f) * sine(thump.advance(pitch * 0.12f)));
        }
    }
    softEnds(s, 0.003f, 0.02f);
    return s;
}

struct Step {
    std::vector<int> notes;  // semitones above the base pitch, played together
    float beats;
};

// Little tunes for rewards: a fanfare's variant picks one, so each task and stage has its own.
const std::vector<std::vector<Step>>& fanfares() {
    static const std::vector<std::vector<Step>> tunes{
        {{{0}, 1}, {{4}, 1}, {{7}, 1}, {{12}, 3}},
        {{{0}, 1}, {{4}, 1}, {{7}, 1}, {{12}, 1}, {{0, 4, 7, 12}, 3}},
        {{{0}, 1}, {{2}, 1}, {{4}, 1}, {{7}, 1}, {{4, 7, 12}, 3}},
        {{{0}, 1}, {{7}, 1}, {{12}, 1}, {{4, 7, 16}, 3}},
        {{{5}, 1}, {{9}, 1}, {{12}, 1}, {{5, 9, 17}, 3}},
        {{{0}, 1}, {{4}, 1}, {{7}, 1}, {{9}, 1}, {{7}, 1}, {{0, 4, 12}, 3}},
        {{{0}, 0.5f}, {{0}, 0.5f}, {{7}, 1}, {{12}, 3}},
        {{{0}, 1}, {{4}, 1}, {{2}, 1}, {{5}, 1}, {{4}, 1}, {{7}, 1}, {{12}, 3}},
        {{{7}, 1}, {{9}, 1}, {{11}, 1}, {{12}, 3}},
        {{{0}, 1}, {{5}, 1}, {{9}, 1}, {{0, 5, 9, 12}, 3}},
        {{{12}, 1}, {{7}, 1}, {{4}, 1}, {{7}, 1}, {{12, 16, 19}, 3}},
        {{{0}, 0.5f}, {{2}, 0.5f}, {{4}, 0.5f}, {{5}, 0.5f}, {{7}, 1}, {{0, 4, 7, 12}, 3}},
        {{{4}, 1}, {{7}, 1}, {{12}, 1}, {{16}, 1}, {{12, 16, 19}, 3}},
        {{{0}, 1}, {{7}, 1}, {{4}, 1}, {{12}, 1}, {{0, 7, 12, 16}, 3}},
    };
    return tunes;
}

Samples fanfare(float pitch, size_t n, int variant) {
    const auto& tunes = fanfares();
    const auto& tune = tunes[static_cast<size_t>(variant) % tunes.size()];
    float beats = 0.0f;
    for (const auto& step : tune) beats += step.beats;
    const float beat = (n / kRate) / beats;
    Samples s(n);
    float at = 0.0f;
    for (size_t i = 0; i < tune.size(); ++i) {
        const bool last = i + 1 == tune.size();
        const size_t start = sampleAt(at * beat);
        // Notes overlap a little so the line sings; the last one rings to the end.
        const size_t length = last ? n - start : samplesFor((tune[i].beats + 0.3f) * beat);
        for (int semi : tune[i].notes) {
            Note note{semitones(pitch, static_cast<float>(semi)),
                      1.0f / tune[i].notes.size(),
                      0.008f,
                      0.04f,
                      last ? 2.5f : 4.0f,
                      last ? 0.0f : 0.5f,
                      &kBright};
            addNote(s, start, length, note, false);
        }
        at += tune[i].beats;
    }
    softEnds(s, 0.005f, 0.05f);
    return s;
}

constexpr int R = -100;  // rest
constexpr int H = -101;  // hold the note before

struct Song {
    std::array<int, 4> chords;  // root of each bar's chord, semitones above the key
    std::array<bool, 4> minor;
    std::array<int, 32> melody;  // eighth notes over four bars, semitones above the key
};

const std::vector<Song>& songs() {
    static const std::vector<Song> list{
        {{0, 7, 9, 5}, {false, false, true, false}, {4, 4, 7,  H, 4, 2, 0, H, 2, 2, 7, H, 11, H, 7, H,
                                                     9, H, 12, 9, 7, H, 4, H, 5, 4, 2, H, 0,  H, R, R}},
        {{0, 5, 7, 0}, {false, false, false, false}, {0, 4,  7,  12, H,  7, 4, H, 5, 9, 12, H, 9, H, 5, H,
                                                      7, 11, 14, H,  11, 7, 2, H, 4, H, 2,  H, 0, H, R, R}},
        {{0, 9, 5, 7}, {false, true, false, false}, {7, 4, 7, 12, 7, 4,  0, H, 9, H, 12, H, 16, H, 12, H,
                                                     9, H, 5, H,  9, 12, 9, 5, 7, H, 11, H, 14, H, R,  R}},
        {{0, 5, 0, 7}, {false, false, false, false}, {12, H, 11, 9, 7, H, 4, H, 5, H, 9, H, 12, H, 9, H,
                                                      7,  9, 7,  4, 0, H, 4, 7, 2, H, 5, 7, 11, H, R, R}},
    };
    return list;
}

// A tune over oom-pah bass, soft chords on the back beats and a light shaker. Every note is
// written around the loop, so a tail crossing the end comes back in at the start: the loop is seamless.
Samples music(float pitch, size_t n, int variant) {
    const auto& list = songs();
    const Song& song = list[static_cast<size_t>(variant) % list.size()];
    const float seconds = n / kRate;
    // About two beats a second, and whole passes of the four-bar tune when the loop is long enough.
    int bars = std::max(1, static_cast<int>(std::lround(seconds / 2.0f)));
    if (bars >= 4) bars = 4 * std::max(1, static_cast<int>(std::lround(bars / 4.0f)));
    const double eighth = static_cast<double>(n) / (bars * 8);
    auto sampleAt = [&](int eighths) { return static_cast<size_t>(std::llround(eighths * eighth)) % n; };
    auto span = [&](int eighths) { return static_cast<size_t>(eighths * eighth); };

    Samples s(n, 0.0f);
    Noise noise(variant);
    for (int bar = 0; bar < bars; ++bar) {
        const int b = bar % 4;
        const float root = semitones(pitch, static_cast<float>(song.chords[b]));
        const std::array<int, 3> triad{0, song.minor[b] ? 3 : 4, 7};
        for (int beat = 0; beat < 4; ++beat) {
            const int at = bar * 8 + beat * 2;
            const float bass = semitones(root * 0.5f, beat % 2 == 0 ? 0.0f : -5.0f);
            addNote(s, sampleAt(at), span(2) * 9 / 10, {bass, 0.35f, 0.01f, 0.04f, 2.0f, 0.5f, &kWarm}, true);
            if (beat % 2 == 1) {
                for (int t : triad) {
                    addNote(
                        s, sampleAt(at), span(1),
                        {semitones(root, static_cast<float>(t)), 0.05f, 0.005f, 0.03f, 8.0f, 0.2f, &kMellow},
                        true);
                }
            }
        }
        for (int e = 0; e < 8; ++e) {
            const int at = bar * 8 + e;
            const size_t start = sampleAt(at);
            const float accent = e % 2 == 1 ? 0.035f : 0.018f;
            for (size_t i = 0; i < samplesFor(0.025f); ++i) {
                const float t = i / kRate;
                s[(start + i) % n] += accent * std::exp(-t / 0.006f) * noise.next();
            }
            const int semi = song.melody[b * 8 + e];
            if (semi == R || semi == H) continue;
            int length = 1;
            while (e + length < 8 && song.melody[b * 8 + e + length] == H) ++length;
            addNote(s, start, span(length) * 9 / 10,
                    {semitones(pitch, static_cast<float>(semi)), 0.5f, 0.008f, 0.03f, 3.0f, 0.7f, &kMellow},
                    true);
        }
    }
    return s;
}

/// Linear interpolation is plenty for speech: espeak's output has little above 5 kHz.
Samples resampled(const std::vector<short>& in, int rate) {
    if (in.empty() || rate <= 0) return {};
    const double ratio = static_cast<double>(rate) / kRate;
    Samples out(static_cast<size_t>((in.size() - 1) / ratio) + 1);
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = i * ratio;
        const size_t j = std::min(in.size() - 1, static_cast<size_t>(x));
        const size_t k = std::min(in.size() - 1, j + 1);
        const float t = static_cast<float>(x - j);
        out[i] = (in[j] * (1.0f - t) + in[k] * t) / 32768.0f;
    }
    return out;
}

/// Cuts the silence espeak puts around words, so a spoken letter plays the moment it is asked for.
Samples trimmedSilence(Samples s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    const float floor = peak * 0.02f;
    auto first = std::find_if(s.begin(), s.end(), [&](float v) { return std::abs(v) > floor; });
    auto last = std::find_if(s.rbegin(), s.rend(), [&](float v) { return std::abs(v) > floor; }).base();
    if (first >= last) return {};
    const size_t margin = samplesFor(0.01f);
    const size_t from = static_cast<size_t>(first - s.begin()) > margin ? first - s.begin() - margin : 0;
    const size_t to = std::min(s.size(), static_cast<size_t>(last - s.begin()) + margin);
    return Samples(s.begin() + from, s.begin() + to);
}

// espeak-ng keeps one synthesiser for the whole process; this mirrors its state.
std::mutex speechMutex;
int speechRate = 0;  // espeak's sample rate once started, -1 when it cannot start
std::vector<short>* speechOut = nullptr;

int collectSpeech(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0 && speechOut) speechOut->insert(speechOut->end(), wav, wav + count);
    return 0;
}

// Voices a child hears clearly; a Speech sound's variant picks one.
constexpr std::array<const char*, 4> kVoices{"en-us+f3", "en-us+m3", "en-us+f4", "en-us+m1"};

std::vector<int16_t> toPcm(const Samples& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::abs(v));
    const float gain = top > 0.0f ? peak * 32767.0f / top : 0.0f;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<int16_t>(std::lround(s[i] * gain));
    return out;
}

/// Speech brought to a steady loudness, well above every effect's: a compressor evens the loud
/// syllables and the quiet ones, the whole line is set to kSpeechRms and a soft limit rounds off
/// what would still peak too high. Whatever a line says, it is heard as loudly as any other.
constexpr float kSpeechRms = 0.22f;  // -13 dBFS
constexpr float kSpeechCeiling = 0.9f;

std::vector<int16_t> levelledSpeech(Samples s) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top <= 0.0f) return std::vector<int16_t>(s.size(), 0);
    const float attack = std::exp(-1.0f / (0.002f * kRate)), release = std::exp(-1.0f / (0.08f * kRate));
    constexpr float kThreshold = 0.2f, kRatio = 4.0f;
    float envelope = 0.0f;
    double sum = 0.0;
    for (float& v : s) {
        v /= top;
        const float a = std::abs(v);
        envelope = a > envelope ? attack * envelope + (1.0f - attack) * a : release * envelope + (1.0f - release) * a;
        if (envelope > kThreshold) v *= std::pow(envelope / kThreshold, 1.0f / kRatio - 1.0f);
        sum += static_cast<double>(v) * v;
    }
    const float gain = kSpeechRms / static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    constexpr float kKnee = 0.7f * kSpeechCeiling, kRoom = kSpeechCeiling - kKnee;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        float v = s[i] * gain;
        if (std::abs(v) > kKnee) v = std::copysign(kKnee + kRoom * std::tanh((std::abs(v) - kKnee) / kRoom), v);
        out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return out;
}

// Effects sit at half scale, music below, leaving room to mix them; speech is levelled on its own.
float peakFor(Kind kind) {
    switch (kind) {
        case Kind::Music:
            return 0.35f;
        case Kind::Click:
            return 0.4f;
        default:
            return 0.5f;
    }
}


}  // namespace

SoundBank::SoundBank(LogFn log) : log_(std::move(log)) {
    if (!log_) log_ = [](const std::string& line) { std::cerr << line << '\n'; };
}

std::vector<float> SoundBank::speak(const engine::SoundDef& def) const {
    std::lock_guard lock(speechMutex);
    if (speechRate == 0) {
        // DONT_EXIT: without its data files espeak would otherwise end the whole program.
        speechRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (speechRate > 0) {
            espeak_SetSynthCallback(collectSpeech);
            espeak_SetParameter(espeakRATE, 140, 0);
        } else {
            speechRate = -1;
        }
    }
    if (speechRate < 0) return {};
    if (espeak_SetVoiceByName(kVoices[static_cast<size_t>(std::abs(def.variant)) % kVoices.size()]) !=
        EE_OK) {
        espeak_SetVoiceByName("en");  // an older voice set without the variants still speaks
    }
    std::vector<short> raw;
    speechOut = &raw;
    espeak_Synth(def.text.c_str(), def.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    espeak_Synchronize();
    speechOut = nullptr;
    Samples s = trimmedSilence(resampled(raw, speechRate));
    softEnds(s, 0.005f, 0.01f);
    return s;
}

std::vector<int16_t> SoundBank::synthesize(const engine::SoundDef& def) const {
    const float pitch = std::isfinite(def.pitch) ? std::clamp(def.pitch, 20.0f, 8000.0f) : 440.0f;
    const float seconds = std::isfinite(def.duration) ? std::clamp(def.duration, 0.01f, 600.0f) : 0.2f;
    const size_t n = samplesFor(seconds);
    const int variant = std::abs(def.variant);
    switch (def.kind) {
        case Kind::Tone:
            return toPcm(tone(pitch, n), peakFor(def.kind));
        case Kind::Chime:
            return toPcm(chime(pitch, n), peakFor(def.kind));
        case Kind::Buzz:
            return toPcm(buzz(pitch, n), peakFor(def.kind));
        case Kind::Click:
            return toPcm(click(pitch, n, variant), peakFor(def.kind));
        case Kind::Coin:
            return toPcm(coin(pitch, n), peakFor(def.kind));
        case Kind::Pop:
            return toPcm(pop(pitch, n), peakFor(def.kind));
        case Kind::Whoosh:
            return toPcm(whoosh(pitch, n, variant), peakFor(def.kind));
        case Kind::Fanfare:
            return toPcm(fanfare(pitch, n, variant), peakFor(def.kind));
        case Kind::Music:
            return toPcm(music(pitch, n, variant), peakFor(def.kind));
        case Kind::Motif:
            return toPcm(motif(pitch, n, variant), peakFor(def.kind));
        case Kind::Munch:
            return toPcm(munch(pitch, n, variant), peakFor(def.kind));
        case Kind::Speech: {
            Samples s = def.text.empty() ? Samples{} : speak(def);
            if (!s.empty()) return levelledSpeech(std::move(s));
            if (!speechWarned_) {
                speechWarned_ = true;
                log_(def.text.empty()
                         ? "sound: a Speech sound has no text, playing a tone instead"
                         : "sound: espeak-ng cannot speak \"" + def.text + "\", playing a tone instead");
            }
            return toPcm(tone(pitch, n), peakFor(Kind::Tone));
        }
    }
    return {};
}

std::vector<Uint8> SoundBank::oggFile(const std::vector<int16_t>& samples) {
    // Quality 0.6 keeps every sound within a third of a decibel of its samples in loudness (the high
    // taps too) at about a seventh of their size as 16-bit PCM.
    constexpr float kQuality = 0.6f;
    constexpr int kBlock = 4096;
    vorbis_info info;
    vorbis_info_init(&info);
    std::vector<Uint8> out;
    if (vorbis_encode_init_vbr(&info, 1, kSampleRate, kQuality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);  // a fixed serial number: the same sound bakes to the same bytes
    const auto put = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) put(page);
    // The samples go in a block at a time; an empty write then marks the end, so the last page's
    // position says where the sound stops.
    for (size_t at = 0;; at += kBlock) {
        const int n = static_cast<int>(std::min<size_t>(kBlock, samples.size() - std::min(at, samples.size())));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i) buffer[0][i] = static_cast<float>(samples[at + i]) / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, n);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) put(page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) put(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace bake
