#include "engine/audio/audio_backend.h"

#include "engine/audio/audio_clip.h"

namespace engine {

void RecordingAudioBackend::play(VoiceId voice, const AudioClip& clip, bool loop, float volume) {
    record({"play", voice, clip.name(), loop, volume});
}
void RecordingAudioBackend::stop(VoiceId voice) {
    record({"stop", voice, {}, false, 0});
}
void RecordingAudioBackend::playOneShot(VoiceId voice, const AudioClip& clip, float volume) {
    record({"oneshot", voice, clip.name(), false, volume});
}
void RecordingAudioBackend::setVolume(VoiceId voice, float volume) {
    record({"volume", voice, {}, false, volume});
}
void RecordingAudioBackend::setPaused(bool paused) {
    record({paused ? "pause" : "resume", 0, {}, false, 0});
}

void RecordingAudioBackend::record(BackendCall call) {
    calls_.push_back(std::move(call));
    if (calls_.size() > kKept) calls_.pop_front();
}

}  // namespace engine
