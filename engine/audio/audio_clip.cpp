#include "engine/audio/audio_clip.h"

#include <cstring>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)),
      frames_(channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0) {}

std::unique_ptr<AudioClip> AudioClip::silent(std::string name) {
    auto c = std::make_unique<AudioClip>(std::move(name), 44100, 1, std::vector<int16_t>{});
    c->placeholder_ = true;
    return c;
}

namespace {

uint32_t le32(const unsigned char* p) {
    // Lowest byte first: 44 AC 00 00 in hex gives 44100. The top byte is cast so that its shift
    // can't run into an int's sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::string stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    // Only the last extension goes: "door.open.wav" gives "door.open". A name that merely starts
    // with a dot stays whole.
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

}  // namespace

std::unique_ptr<AudioClip> decodeWav(const std::string& bytes, std::string& error) {
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t pos = 12; pos + 8 <= n;) {
        uint32_t size = le32(d + pos + 4);
        const unsigned char* body = d + pos + 8;
        // The size field may claim more than the file holds, so reads are bounded by what is left.
        size_t avail = n - pos - 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) break;
            format = le16(body);
            channels = le16(body + 2);
            rate = static_cast<int>(le32(body + 4));
            bits = le16(body + 14);
            // 0xFFFE marks the extensible header, where the real format code opens the subformat
            // field at byte 24.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = le16(body + 24);
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            data = body;
            dataSize = size < avail ? size : avail;  // a cut file plays what it has
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + static_cast<size_t>(size) + (size & 1);
        if (data && format) break;
    }
    if (!format) {
        error = "no format chunk";
        return nullptr;
    }
    if (!data) {
        error = "no sound data";
        return nullptr;
    }
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!(pcm || flt) || channels < 1 || channels > 2 || rate < 4000 || rate > 192000) {
        error = "unsupported WAV encoding (format " + std::to_string(format) + ", " +
                std::to_string(bits) + " bits, " + std::to_string(channels) + " channels)";
        return nullptr;
    }
    size_t bytesPer = static_cast<size_t>(bits / 8);
    size_t count = dataSize / bytesPer;
    // Drops a partial last frame: 7 stereo samples become 6, so left and right stay paired.
    count -= count % static_cast<size_t>(channels);
    if (count == 0) {
        error = "no sound data";
        return nullptr;
    }
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * bytesPer;
        int32_t v = 0;
        if (flt) {
            float f;
            std::memcpy(&f, p, 4);
            // Clamped before scaling, since 1.5 would give 49150, which doesn't fit in 16 bits.
            f = f < -1 ? -1 : (f > 1 ? 1 : f);
            v = static_cast<int32_t>(f * 32767.0f);
        } else if (bits == 8) {
            // 8-bit WAV is unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            v = (static_cast<int32_t>(p[0]) - 128) << 8;
        } else if (bits == 16) {
            v = static_cast<int16_t>(le16(p));
        } else if (bits == 24) {
            // The three bytes fill the top of a 32-bit value so the sign bit lands in place; the
            // shift then keeps the upper 16 bits.
            v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) |
                                     (static_cast<uint32_t>(p[2]) << 24)) >>
                16;
        } else {
            v = static_cast<int32_t>(le32(p)) >> 16;
        }
        samples[i] = static_cast<int16_t>(v);
    }
    return std::make_unique<AudioClip>("", rate, channels, std::move(samples));
}

std::unique_ptr<AudioClip> loadAudioClipFile(const std::string& fullPath, Log& log) {
    std::string error;
    std::unique_ptr<AudioClip> clip;
    if (auto bytes = readFile(fullPath))
        clip = decodeWav(*bytes, error);
    else
        error = "can't read the file";
    if (!clip) {
        log.error("Audio clip not loaded: " + fullPath + " (" + error + ")");
        clip = AudioClip::silent("");
    }
    clip->setName(stem(fullPath));
    return clip;
}

void installAudioClipLoader(World& world) {
    Log* log = &world.log();
    // The loader's own error argument goes unused because failures are logged inside. The lambda
    // holds a bare pointer, so the log must outlive the loader.
    world.assets().setLoader<AudioClip>(
        [log](const std::string& full, std::string&) { return loadAudioClipFile(full, *log); });
}

}  // namespace engine
