/*
 * Sounds come in through play or queue, are logged and stamped with the frame count, and start at
 * once unless they are voices, which join a waiting list. Once a frame endFrame plays a due tap
 * sound, drops sounds whose time is up, starts at most one waiting voice and moves the music's
 * level. Ends are reckoned from the frame clock and the clip lengths, not reported by the backend,
 * so voices take turns even without one.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace engine {

namespace {

// The music goes down quickly as a voice begins and comes back gently after it.
constexpr float kDownDbPerSecond = 250.0f;
constexpr float kUpDbPerSecond = 40.0f;

/// About as long as espeak at the bake's rate takes to say `text`: a little per character, and a
/// pause at each stop inside it (within a few tenths of a second on the game's lines).
float spokenSeconds(const std::string& text) {
    // Closing stops are cut off first, so they add neither characters nor pauses. "Ready? Go!"
    // counts 9 characters and one inner stop: 0.3 + 0.495 + 0.45 = 1.245 s. Text that is empty or
    // all stops gives 0.3 s.
    const std::size_t end = text.find_last_not_of(".!?: ");
    int stops = 0;
    for (std::size_t i = 0; end != std::string::npos && i < end; ++i)
        if (text[i] == '.' || text[i] == '!' || text[i] == '?' || text[i] == ':' || text[i] == ',') ++stops;
    const std::size_t said = end == std::string::npos ? 0 : end + 1;  // the closing stop takes no time
    return 0.3f + 0.055f * static_cast<float>(said) + 0.45f * static_cast<float>(stops);
}

// Decibels to an amplitude factor: 0 dB gives 1, -14 dB about 0.2.
float gainOf(float db) { return std::pow(10.0f, db / 20.0f); }

}  // namespace

void Audio::setBackend(AudioBackend* backend) {
    backend_ = backend;
    sendVolume();
    if (backend_) backend_->setMusicGain(gainOf(musicDb_));
}

void Audio::setMasterVolume(float volume) {
    master_ = volume;
    sendVolume();
}

void Audio::setMuted(bool on) {
    muted_ = on;
    sendVolume();
}

void Audio::sendVolume() {
    if (backend_) backend_->setMasterVolume(muted_ ? 0.0f : master_);
}

Bus Audio::busOf(const std::string& clip) const {
    // An unknown clip counts as a cue, so it starts at once and holds no voice back.
    if (!catalog_.hasSound(clip)) return Bus::Cue;
    switch (catalog_.sound(clip).kind) {
        case SoundDef::Kind::Speech:
            return Bus::Voice;
        case SoundDef::Kind::Music:
            return Bus::Music;
        case SoundDef::Kind::Motif:
        case SoundDef::Kind::Fanfare:
            return Bus::Jingle;
        default:
            return Bus::Cue;
    }
}

float Audio::length(const std::string& clip) const {
    if (backend_) {
        if (const float known = backend_->length(clip); known >= 0.0f) return known;
    }
    if (!catalog_.hasSound(clip)) return 0.0f;
    const SoundDef& def = catalog_.sound(clip);
    return def.kind == SoundDef::Kind::Speech ? spokenSeconds(def.text) : def.duration;
}

Audio::Sound Audio::ask(const std::string& who, const std::string& clip, float volume, const void* voice) {
    log_.write("sound: " + who + " (" + clip + ")");
    ++asked_;
    Sound sound{who, clip, volume, voice, busOf(clip)};
    sound.frame = frames_;
    return sound;
}

void Audio::play(const std::string& who, const std::string& clip, float volume, bool loop, const void* voice) {
    Sound sound = ask(who, clip, volume, voice);
    if (sound.bus == Bus::Voice) {
        // A source says one thing at a time: what it said before is cut, heard or waiting.
        if (voice) stop(voice);
        // Even with nothing else heard a voice waits here for endFrame, which starts it unlooped,
        // so `loop` has no effect on voices.
        waiting_.push_back(std::move(sound));
        return;
    }
    start(std::move(sound), loop);
}

void Audio::queue(const std::string& who, const std::string& clip, float volume, const void* voice) {
    Sound sound = ask(who, clip, volume, voice);
    // Whatever its kind in the catalog, a queued clip is treated as a voice, so it keeps its place
    // in the line.
    sound.bus = Bus::Voice;
    waiting_.push_back(std::move(sound));
}

void Audio::start(Sound sound, bool loop) {
    if (backend_) backend_->play(sound.clip, sound.volume, loop, sound.voice, sound.bus);
    // Looped sounds are left out because they have no end to reckon: one listed here would let
    // waiting voices go after a single pass.
    if (!loop && (sound.bus == Bus::Voice || sound.bus == Bus::Jingle)) {
        sound.end = now_ + length(sound.clip);
        heard_.push_back(std::move(sound));
    }
}

void Audio::stop(const void* voice) {
    // One-shots and the tap sound carry a null voice, so matching on null would drop sounds of
    // unrelated players.
    if (!voice) return;
    std::erase_if(waiting_, [voice](const Sound& s) { return s.voice == voice; });
    std::erase_if(heard_, [voice](const Sound& s) { return s.voice == voice; });
    if (backend_) backend_->stop(voice);
}

const Audio::Sound* Audio::inTheWay() const {
    auto it = std::find_if(heard_.begin(), heard_.end(),
                           [](const Sound& s) { return s.bus == Bus::Jingle || s.bus == Bus::Voice; });
    return it == heard_.end() ? nullptr : &*it;
}

void Audio::setTapSound(std::string who, std::string clip, float volume) {
    tap_ = {std::move(who), std::move(clip), volume, nullptr, Bus::Cue};
}

void Audio::endFrame() {
    if (tapped_ && asked_ == askedBefore_ && !tap_.clip.empty()) play(tap_.who, tap_.clip, tap_.volume, false, nullptr);
    tapped_ = false;
    // Finished sounds go before the check below, so the next voice can start in the same frame.
    std::erase_if(heard_, [this](const Sound& s) { return s.end <= now_; });
    // One voice at a time, each after the one before, in the order asked for.
    ++frames_;
    // A voice asked for while frames_ is 5 sees 6 at the end of that frame and starts at 7, the
    // end of the next. Only the front is tested, which keeps the order.
    if (!waiting_.empty() && !inTheWay() && frames_ >= waiting_.front().frame + 2) {
        Sound next = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        start(std::move(next), false);
    }
    if (const Sound* heard = inTheWay()) {
        for (Sound& s : waiting_) {
            if (!s.held) log_.write("audio: " + s.who + " waits for " + heard->who);
            s.held = true;
        }
    }
    const float seconds = static_cast<float>(std::max(0.0, now_ - lastFrame_));
    lastFrame_ = now_;
    const bool speaking =
        std::any_of(heard_.begin(), heard_.end(), [](const Sound& s) { return s.bus == Bus::Voice; });
    const float was = musicDb_;
    // Both moves are clamped, so the level lands exactly on kDuckDb or 0 and the comparisons with
    // 0 below hold. The full 14 dB takes about 0.06 s down and 0.35 s up.
    musicDb_ = speaking ? std::max(kDuckDb, musicDb_ - kDownDbPerSecond * seconds)
                        : std::min(0.0f, musicDb_ + kUpDbPerSecond * seconds);
    if (speaking && was == 0.0f) log_.write("audio: music lowered under a voice");
    if (!speaking && was < 0.0f && musicDb_ == 0.0f) log_.write("audio: music back");
    if (musicDb_ != was && backend_) backend_->setMusicGain(gainOf(musicDb_));
}

}  // namespace engine
