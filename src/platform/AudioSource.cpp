/*
 * A source passes its own address as the voice, which is how the mixer knows which sounds to cut
 * when this source stops.
 */
#include "platform/AudioSource.h"

#include "platform/Object.h"
#include "platform/World.h"

namespace engine {

void AudioSource::play() { world().audio().play(object().name(), clip_, volume_, loop_, this); }

void AudioSource::playOneShot(const std::string& clip) {
    // One-shots overlap: they are not tied to this source's voice.
    world().audio().play(object().name(), clip, volume_, false, nullptr);
}

void AudioSource::say(const std::vector<std::string>& clips) {
    stop();
    // Queued, not played: playing each spoken clip would cut the one before it.
    for (const std::string& clip : clips) world().audio().queue(object().name(), clip, volume_, this);
}

void AudioSource::stop() { world().audio().stop(this); }

void AudioSource::start() {
    if (playOnAwake_) play();
}

void AudioSource::onDestroy() { stop(); }

}  // namespace engine
