// Audio: plays clips for audio sources through a backend (the desktop mixer), with a master
// volume and a mute of the player's own on top of it. Every sound played is also written to the
// log, so headless runs can check them.
//
// It also mixes as a listener needs: a voice asked for while a jingle (a little sung or played
// tune) or another voice is heard waits for it to end, so voices say their lines one after the
// other (a line made of several clips too), and while a voice speaks the music is lowered. A voice
// asked for in a frame starts at the end of the next one at the soonest, so a jingle asked for
// later in the same frame, or a frame late by a watch on the scene, is still waited for. The log
// line of a sound is written as it is asked for; a voice held back writes a second one. How long
// a clip lasts comes from the backend when it knows (the baked sound), else from the catalog.
// And every tap is heard: a frame in which a button was clicked and nothing asked for a sound
// plays the tap sound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Log;
class Resources;

/// What a sound is to the mixer, from its kind in the catalog.
enum class Bus { Cue, Jingle, Voice, Music };

/// What a runtime that makes sound provides. `voice` identifies the source, for stop().
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(const std::string& clip, float volume, bool loop, const void* voice, Bus bus) = 0;
    virtual void stop(const void* voice) = 0;
    virtual void setMasterVolume(float volume) = 0;
    /// Scales every music sound, playing or to come (1: as played).
    virtual void setMusicGain(float gain) = 0;
    /// Seconds `clip` lasts, or a negative number when the backend does not know it.
    virtual float length(const std::string& clip) const = 0;
};

class Audio {
public:
    Audio(Log& log, const Resources& catalog) : log_(log), catalog_(catalog) {}

    /// How far the music goes down while a voice speaks.
    static constexpr float kDuckDb = -14.0f;

    void setBackend(AudioBackend* backend);
    float masterVolume() const { return master_; }
    void setMasterVolume(float volume);
    /// The player's sound switch: while muted nothing is heard, whatever the master volume is set to.
    bool muted() const { return muted_; }
    void setMuted(bool on);

    /// `who` names the player in the log line ("sound: Splat (splat)").
    void play(const std::string& who, const std::string& clip, float volume, bool loop, const void* voice);
    /// A voice's clip said after what `voice` is saying or waits to say, instead of cutting it.
    void queue(const std::string& who, const std::string& clip, float volume, const void* voice);
    void stop(const void* voice);

    /// The frame's clock, in real seconds, set as it begins.
    void beginFrame(double now) {
        now_ = now;
        askedBefore_ = asked_;
    }
    /// Starts the voices that may start now and moves the music's level towards where it belongs.
    void endFrame();
    /// The music's level now, in dB below as it is played (0, or down to kDuckDb under a voice).
    float musicDb() const { return musicDb_; }
    /// What a tap that nothing else answers plays ("sound: WHO (CLIP)" in the log).
    void setTapSound(std::string who, std::string clip, float volume);
    /// A button was clicked in this frame.
    void tapped() { tapped_ = true; }

    Bus busOf(const std::string& clip) const;
    /// Seconds `clip` lasts, as the backend or else the catalog knows it; a spoken line's length
    /// is reckoned from its text.
    float length(const std::string& clip) const;

private:
    struct Sound {
        std::string who, clip;
        float volume;
        const void* voice;
        Bus bus;
        double end = 0.0;
        bool held = false;        ///< has waited for a jingle or a voice
        std::uint64_t frame = 0;  ///< the frame it was asked for in
    };
    Log& log_;
    const Resources& catalog_;
    AudioBackend* backend_ = nullptr;
    float master_ = 1.0f;
    bool muted_ = false;
    double now_ = 0.0;
    double lastFrame_ = 0.0;
    std::uint64_t frames_ = 0;  ///< frames ended
    float musicDb_ = 0.0f;
    std::vector<Sound> heard_;    ///< voices and jingles playing, until their end
    std::vector<Sound> waiting_;  ///< voices not started yet, in the order asked for
    Sound tap_{"", "", 1.0f, nullptr, Bus::Cue};
    bool tapped_ = false;
    std::uint64_t asked_ = 0;        ///< sounds asked for since the start
    std::uint64_t askedBefore_ = 0;  ///< as it was when the frame began

    void sendVolume();
    /// Logs a sound asked for.
    Sound ask(const std::string& who, const std::string& clip, float volume, const void* voice);
    void start(Sound sound, bool loop);
    /// A jingle or a voice that a voice waits for.
    const Sound* inTheWay() const;
};

}  // namespace engine
