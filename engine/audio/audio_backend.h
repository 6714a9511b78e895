#pragma once
// Where sound goes. The engine's AudioSystem decides what plays (and keeps the journal the
// driver's "audio" command reads); a backend makes it heard. The SDL_mixer backend lives in
// platform/sdl; the recording backend below is its null twin: silent, and it remembers
// the latest requests (tests, headless runs; a long run's list stays the same size).
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// One voice per audio source: its clip, and the one-shots it started, which overlap each
// other. Stopping a voice stops all of them, as switching a source off does.
using VoiceId = uint64_t;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void play(VoiceId voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void playOneShot(VoiceId voice, const AudioClip& clip, float volume) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // Everything holds still (the window lost focus) and goes on where it was.
    virtual void setPaused(bool paused) = 0;
};

struct BackendCall {
    std::string op;  // "play", "stop", "oneshot", "volume", "pause", "resume"
    VoiceId voice = 0;
    std::string clip;
    bool loop = false;
    float volume = 1;
};

class RecordingAudioBackend final : public AudioBackend {
  public:
    void play(VoiceId voice, const AudioClip& clip, bool loop, float volume) override;
    void stop(VoiceId voice) override;
    void playOneShot(VoiceId voice, const AudioClip& clip, float volume) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPaused(bool paused) override;

    const std::deque<BackendCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    static constexpr size_t kKept = 1000;

  private:
    void record(BackendCall call);
    std::deque<BackendCall> calls_;
};

}  // namespace engine
