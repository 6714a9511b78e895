/*
 * Manages the world's audio backend, starting with a recording one and carrying the pause state
 * over when the backend is swapped.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_clip.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<RecordingAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> b) {
    // Null selects a fresh recording backend, so backend() has an object to return.
    backend_ = b ? std::move(b) : std::make_unique<RecordingAudioBackend>();
    backend_->setPaused(paused_);
}

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->setPaused(paused);
}

void installAudio(World& world) {
    if (!world.get<AudioSystem>()) world.install<AudioSystem>();
    installAudioClipLoader(world);
}

}  // namespace engine
