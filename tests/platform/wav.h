/*
 * Encodes samples as little-endian PCM or float data first, since the header that is then put
 * before it must state the data's length.
 */
#pragma once
// Builds WAV file bytes for tests.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace platform_tests {

// Appends the low bytes of v, lowest first: 0x1234 in two bytes becomes 34 12. At most 4 bytes,
// the width of v.
inline void put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// format 1 = PCM (8/16/24/32 bits), 3 = float (32 bits); samples -1..1, interleaved.
inline std::string makeWav(int format, int bits, int channels, int rate,
                           const std::vector<double>& samples) {
    std::string data;
    for (double x : samples) {
        if (format == 3) {
            float f = static_cast<float>(x);
            uint32_t u;
            std::memcpy(&u, &f, 4);
            put(data, u, 4);
        } else if (bits == 8) {
            // 8-bit WAV is unsigned with silence at 128, so -1..1 becomes 1..255.
            put(data, static_cast<uint32_t>(std::lround(128 + x * 127)), 1);
        } else {
            double full = std::pow(2.0, bits - 1) - 1;
            put(data, static_cast<uint32_t>(static_cast<int32_t>(std::lround(x * full))), bits / 8);
        }
    }
    std::string s = "RIFF";
    // 36 counts what follows this field before the samples: "WAVE" (4), the format chunk (8 + 16)
    // and the data chunk's header (8).
    put(s, static_cast<uint32_t>(36 + data.size()), 4);
    s += "WAVEfmt ";
    put(s, 16, 4);
    put(s, static_cast<uint32_t>(format), 2);
    put(s, static_cast<uint32_t>(channels), 2);
    put(s, static_cast<uint32_t>(rate), 4);
    put(s, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    put(s, static_cast<uint32_t>(channels * bits / 8), 2);
    put(s, static_cast<uint32_t>(bits), 2);
    s += "data";
    put(s, static_cast<uint32_t>(data.size()), 4);
    return s + data;
}

}  // namespace platform_tests
