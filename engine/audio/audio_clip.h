#pragma once
// A sound loaded by path from a WAV file (PCM 8, 16, 24 or 32-bit, or 32-bit float, any
// rate, mono or stereo), held as 16-bit samples. A missing or unreadable file gives one log
// line naming the path and a silent clip, so the game goes on without that sound.
//
// name() is what audio reports call the clip: the file's name without its extension until
// something names it otherwise (the game's clip registry names its clips after its fields).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Log;
class World;

class AudioClip {
  public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<int16_t>& samples() const { return samples_; }  // interleaved
    size_t frames() const { return frames_; }
    // For a backend that has made its own copy in the device's format and keeps it as long
    // as the clip: ours goes (samples() is empty from then on; frames() and length() stay).
    void releaseSamples() const { std::vector<int16_t>().swap(samples_); }
    double length() const { return sampleRate_ ? static_cast<double>(frames()) / sampleRate_ : 0; }
    bool isSilentPlaceholder() const { return placeholder_; }

    static std::unique_ptr<AudioClip> silent(std::string name);

  private:
    std::string name_;
    int sampleRate_ = 44100;
    int channels_ = 1;
    mutable std::vector<int16_t> samples_;  // see releaseSamples()
    size_t frames_ = 0;
    bool placeholder_ = false;
};

// Parses a WAV file's bytes. Null with `error` set when it isn't one we can play.
std::unique_ptr<AudioClip> decodeWav(const std::string& bytes, std::string& error);
// Reads a WAV file; on failure logs "Audio clip not loaded: <path> (<reason>)" and gives a
// silent clip.
std::unique_ptr<AudioClip> loadAudioClipFile(const std::string& fullPath, Log& log);
void installAudioClipLoader(World& world);

}  // namespace engine
