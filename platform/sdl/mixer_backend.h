#pragma once
// Sound through SDL_mixer: each clip becomes a mixer chunk in the device's format the first
// time it plays, and is kept as long as the clip (the asset store keeps clips for the whole
// run), and the clip's own samples are let go; each voice (audio source) owns the channels it
// started, so stopping a source stops its clip and its one-shots.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace platform {

class MixerBackend final : public engine::AudioBackend {
  public:
    // Opens the mixer on the audio device. Null (with `error`) when there is none.
    static std::unique_ptr<MixerBackend> open(std::string& error);
    ~MixerBackend() override;

    void play(engine::VoiceId voice, const engine::AudioClip& clip, bool loop,
              float volume) override;
    void stop(engine::VoiceId voice) override;
    void playOneShot(engine::VoiceId voice, const engine::AudioClip& clip, float volume) override;
    void setVolume(engine::VoiceId voice, float volume) override;
    void setPaused(bool paused) override;

  private:
    MixerBackend() = default;
    struct Chunk {
        std::vector<unsigned char> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const engine::AudioClip& clip);
    int start(engine::VoiceId voice, const engine::AudioClip& clip, int loops, float volume);

    int rate_ = 44100, channels_ = 2;
    unsigned short format_ = 0;
    std::unordered_map<const engine::AudioClip*, std::unique_ptr<Chunk>> chunks_;
    struct Channel {
        engine::VoiceId voice = 0;
        Mix_Chunk* chunk = nullptr;
        bool main = false;
    };
    std::vector<Channel> owners_;  // by mixer channel
};

}  // namespace platform
