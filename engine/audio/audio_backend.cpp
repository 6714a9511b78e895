/*
 * Appends one record per request to calls_, in order of arrival, and makes no sound. What a
 * request doesn't carry is filled with fixed values, such as an empty clip name or volume 0.
 */
#include "engine/audio/audio_backend.h"

#include "engine/audio/audio_clip.h"

namespace engine {

void RecordingAudioBackend::play(VoiceId voice, const AudioClip& clip, bool loop, float volume) {
    calls_.push_back({"play", voice, clip.name(), loop, volume});
}
void RecordingAudioBackend::stop(VoiceId voice) {
    calls_.push_back({"stop", voice, {}, false, 0});
}
void RecordingAudioBackend::playOneShot(VoiceId voice, const AudioClip& clip, float volume) {
    calls_.push_back({"oneshot", voice, clip.name(), false, volume});
}
void RecordingAudioBackend::setVolume(VoiceId voice, float volume) {
    calls_.push_back({"volume", voice, {}, false, volume});
}
void RecordingAudioBackend::setPaused(bool paused) {
    // Pausing concerns no single voice, so 0 is recorded.
    calls_.push_back({paused ? "pause" : "resume", 0, {}, false, 0});
}

}  // namespace engine
