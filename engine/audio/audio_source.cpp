/*
 * Turns play, stop and one-shot requests into backend calls on one voice per source, and journals
 * the accepted ones in the AudioSystem. The voice is taken at the first play or one-shot and then
 * reused. Whether the clip still plays is not asked of the backend: play() saves the start time
 * and clip length, and isPlaying() works from those.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

const std::string& AudioSource::reportName() const {
    return label.empty() ? gameObject().name() : label;
}

void AudioSource::play() {
    auto* audio = world().get<AudioSystem>();
    if (!audio || !isActiveAndEnabled() || !clip) return;
    // Voice 0 means none yet; newVoice() counts up from 1.
    if (!voice_) voice_ = audio->newVoice();
    playing_ = true;
    startedAt_ = world().time().unscaledTime();
    clipLength_ = clip->length();
    audio->backend().play(voice_, *clip, loop, std::clamp(volume, 0.0f, 1.0f));
    audio->record({reportName(), "play", clip->name()});
}

void AudioSource::stop() {
    auto* audio = world().get<AudioSystem>();
    if (!audio || !isActiveAndEnabled()) return;
    // Read before the flag is cleared, so a stop is still journalled when the clip was taken away
    // during play. With no clip and nothing playing, no event is recorded.
    bool was = playing_;
    playing_ = false;
    oneShots_ = false;
    if (voice_) audio->backend().stop(voice_);
    if (clip || was) audio->record({reportName(), "stop", clip ? clip->name() : std::string()});
}

void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
    auto* audio = world().get<AudioSystem>();
    if (!audio || !isActiveAndEnabled() || !c) return;
    if (!voice_) voice_ = audio->newVoice();
    oneShots_ = true;
    // The product is clamped, not the scale: volume 0.5 with scale 3 gives 1.5 and plays at 1.
    audio->backend().playOneShot(voice_, *c, std::clamp(volume * volumeScale, 0.0f, 1.0f));
    audio->record({reportName(), "oneshot", c->name()});
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !isActiveAndEnabled()) return false;
    if (loop) return true;
    // playing_ stays true after the clip runs out, so the time decides: a 2 second clip started at
    // 10 counts as playing until just before 12.
    return world().time().unscaledTime() - startedAt_ < clipLength_;
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    auto* audio = world().get<AudioSystem>();
    if (audio && voice_) audio->backend().setVolume(voice_, volume);
}

void AudioSource::start() {
    if (playOnAwake) play();
}

// A switched-off or destroyed source is silent: what it plays stops (not reported: nothing
// asked).
void AudioSource::silence() {
    auto* audio = world().get<AudioSystem>();
    if (audio && voice_ && (playing_ || oneShots_)) audio->backend().stop(voice_);
    playing_ = false;
    oneShots_ = false;
}

void AudioSource::onDisable() {
    // setEnabled() clears the enabled flag before calling this, so stop() would return early here;
    // silence() has no such check.
    silence();
}

void AudioSource::onDestroy() {
    silence();
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("label", &AudioSource::label)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

}  // namespace engine
