/*
 * Combines the master volume and the mute switch into one level for the backend, and forwards
 * plays and stops to it. Without a backend, sounds are still logged and the volume settings are
 * kept.
 */
#include "platform/Audio.h"

#include "platform/Log.h"

namespace engine {

void Audio::setBackend(AudioBackend* backend) {
    // The new backend gets the current level at once, because changes made before it was set
    // reached no backend.
    backend_ = backend;
    sendVolume();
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

void Audio::play(const std::string& who, const std::string& clip, float volume, bool loop, const void* voice) {
    log_.write("sound: " + who + " (" + clip + ")");
    if (backend_) backend_->play(clip, volume, loop, voice);
}

void Audio::stop(const void* voice) {
    if (backend_) backend_->stop(voice);
}

}  // namespace engine
