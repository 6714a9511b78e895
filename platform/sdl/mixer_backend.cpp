#include "platform/sdl/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/audio/audio_clip.h"

namespace platform {

namespace {
constexpr int kChannels = 32;
}

std::unique_ptr<MixerBackend> MixerBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The game runs silent. The audio subsystem stays up (idle) until the process ends:
        // shutting it down now joins the sound driver's device-watching thread, which holds
        // start-up back by a tenth of a second or more when there is no sound device.
        error = Mix_GetError();
        return nullptr;
    }
    std::unique_ptr<MixerBackend> b(new MixerBackend());
    int freq = 0, ch = 0;
    Uint16 fmt = 0;
    // The device may have settled on another format than the one requested; chunks are converted
    // to what is reported here.
    Mix_QuerySpec(&freq, &fmt, &ch);
    b->rate_ = freq;
    b->format_ = fmt;
    b->channels_ = ch;
    Mix_AllocateChannels(kChannels);
    b->owners_.resize(kChannels);
    return b;
}

MixerBackend::~MixerBackend() {
    // Silence comes first, so that no channel is reading samples when they are freed.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_)
        if (c->chunk) Mix_FreeChunk(c->chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::chunkFor(const engine::AudioClip& clip) {
    auto& slot = chunks_[&clip];
    if (slot) return slot->chunk;
    slot = std::make_unique<Chunk>();
    if (clip.samples().empty()) return nullptr;  // a silent placeholder
    const std::vector<int16_t>& in = clip.samples();
    if (format_ == AUDIO_S16SYS && rate_ == clip.sampleRate() && clip.channels() == 1 &&
        channels_ == 2) {
        // Every shipped clip: mono at the device's rate. Each sample twice, straight into a
        // buffer of the chunk's size (the general conversion wants four times the clip).
        slot->pcm.resize(in.size() * 2 * sizeof(int16_t));
        for (size_t i = 0; i < in.size(); ++i) {
            const int16_t pair[2] = {in[i], in[i]};
            std::memcpy(slot->pcm.data() + i * sizeof(pair), pair, sizeof(pair));
        }
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()),
                              clip.sampleRate(), format_, static_cast<Uint8>(channels_), rate_) < 0)
            return nullptr;
        size_t bytes = in.size() * sizeof(int16_t);
        cvt.len = static_cast<int>(bytes);
        slot->pcm.resize(bytes * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
        std::memcpy(slot->pcm.data(), in.data(), bytes);
        cvt.buf = slot->pcm.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
        slot->pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        // The conversion wanted room to spare; the chunk keeps only what it plays.
        slot->pcm.shrink_to_fit();
    }
    slot->chunk = Mix_QuickLoad_RAW(slot->pcm.data(), static_cast<Uint32>(slot->pcm.size()));
    // The mixer plays from its own copy from now on: keeping ours too holds every clip twice.
    if (slot->chunk) clip.releaseSamples();
    return slot->chunk;
}

int MixerBackend::start(engine::VoiceId voice, const engine::AudioClip& clip, int loops,
                        float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return -1;
    int ch = Mix_PlayChannel(-1, chunk, loops);
    if (ch < 0 || ch >= kChannels) return -1;  // every channel busy: this one is dropped
    // Rounds to the mixer's scale of 0 to 128: 0.3 gives 38.9, cut to 38.
    Mix_Volume(ch, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    owners_[static_cast<size_t>(ch)] = {voice, chunk, loops != 0};
    return ch;
}

void MixerBackend::play(engine::VoiceId voice, const engine::AudioClip& clip, bool loop,
                        float volume) {
    // A source plays one clip at a time: what it played before stops; its one-shots go on.
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& o = owners_[static_cast<size_t>(ch)];
        if (o.voice == voice && o.main && Mix_Playing(ch) && Mix_GetChunk(ch) == o.chunk)
            Mix_HaltChannel(ch);
    }
    int ch = start(voice, clip, loop ? -1 : 0, volume);
    // start() marks just looping sounds as main. Without this, setVolume() and the next play()
    // would miss a clip that plays once.
    if (ch >= 0) owners_[static_cast<size_t>(ch)].main = true;
}

void MixerBackend::stop(engine::VoiceId voice) {
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& o = owners_[static_cast<size_t>(ch)];
        if (o.voice == voice && Mix_Playing(ch) && Mix_GetChunk(ch) == o.chunk) Mix_HaltChannel(ch);
        if (o.voice == voice) o = {};
    }
}

void MixerBackend::playOneShot(engine::VoiceId voice, const engine::AudioClip& clip, float volume) {
    start(voice, clip, 0, volume);
}

void MixerBackend::setVolume(engine::VoiceId voice, float volume) {
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& o = owners_[static_cast<size_t>(ch)];
        if (o.voice == voice && o.main && Mix_Playing(ch))
            Mix_Volume(ch, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    }
}

// Acts on the whole pool, whoever owns the channels. A paused channel still counts as playing, so
// it stays taken and stop() can still halt it.
void MixerBackend::setPaused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace platform
