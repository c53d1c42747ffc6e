// RecordingSpeakers: an audio backend for tests that notes each sound started, when (the world's
// real time) and on which bus, and the level the music is set to.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/World.h"

/// The speakers: each sound started and when (the world's real time), and the music's level.
struct RecordingSpeakers : engine::AudioBackend {
    struct Start {
        std::string clip;
        double at;
        engine::Bus bus;
    };
    const engine::World& world;
    std::vector<Start> started;
    float musicGain = 1.0f;

    explicit RecordingSpeakers(const engine::World& w) : world(w) {}
    void play(const std::string& clip, float, bool, const void*, engine::Bus bus) override {
        started.push_back({clip, world.time().unscaledTime, bus});
    }
    void stop(const void*) override {}
    void setMasterVolume(float) override {}
    void setMusicGain(float gain) override { musicGain = gain; }
    float length(const std::string&) const override { return -1.0f; }

    /// When the first sound whose clip starts with `prefix` started; -1 when none did.
    double startOf(const std::string& prefix) const {
        for (const Start& s : started)
            if (s.clip.rfind(prefix, 0) == 0) return s.at;
        return -1.0;
    }
    float musicDb() const { return 20.0f * std::log10(musicGain); }
};
