/*
 * Reads WAV files and reduces their samples to numbers that tests can compare. The usual path is
 * readFile, then parseWav, whose 16-bit samples feed the measuring functions; envelopeDb in turn
 * feeds bursts, and the frame found there tells a caller where to use pitchAt. Levels are in dB
 * relative to a full scale of 32768, except in bandProfile, which is relative to its loudest band.
 * Nothing is shared between calls, and parse problems are returned as text, not thrown.
 */
#include "tests/audiogen/signal.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>
#include <limits>

namespace cliptest {

namespace {

// Assembles the value byte by byte, so the result does not depend on the host's byte order. The
// caller must have checked that four bytes exist at this offset.
std::uint32_t le32(const std::vector<std::uint8_t>& b, size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t le16(const std::vector<std::uint8_t>& b, size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

bool tagIs(const std::vector<std::uint8_t>& b, size_t at, const char* tag) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<long>(at));
}

// Takes its own copy because nth_element reorders the values. The index is rounded down: for 1500
// values and q = 0.999 it is 1497, which leaves the two largest above the result.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    const auto k = static_cast<size_t>(q * double(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// In-place radix-2 Fourier transform; the length must be a power of two. The output is not scaled
// by the length, which does not matter to bandProfile since it only compares bands with each
// other.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the input into bit-reversed order, with j counting upwards from its top bit. For n = 8,
    // i = 1, 2, 3 give j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back
    // later.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of half the length into one, doubling the length until it
    // covers the whole array.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * M_PI / double(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t j = 0; j < len / 2; ++j) {
                const auto u = a[i + j];
                const auto v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

double toDb(double power) {
    // The lower bound keeps silence finite: a power of zero becomes -300 dB, not minus infinity.
    return 10.0 * std::log10(std::max(power, 1e-30));
}

}  // namespace

std::optional<Wav> parseWav(const std::vector<std::uint8_t>& b, std::string& error) {
    if (b.size() < 12 || !tagIs(b, 0, "RIFF") || !tagIs(b, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The RIFF size leaves out the tag and the size field themselves, so a 46-byte file must state
    // 38. A truncated file or one with trailing bytes is refused here.
    if (le32(b, 4) != b.size() - 8) {
        error = "RIFF size " + std::to_string(le32(b, 4)) + " does not match the file (" +
                std::to_string(b.size() - 8) + ")";
        return std::nullopt;
    }
    Wav wav;
    bool haveFormat = false, haveData = false;
    size_t at = 12;
    // Walks the chunks in file order. Those with other tags are skipped by their size, and fewer
    // than 8 bytes left at the end cannot hold a header and are ignored.
    while (at + 8 <= b.size()) {
        const std::uint32_t size = le32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size()) {
            error = "chunk at byte " + std::to_string(at) + " runs past the end";
            return std::nullopt;
        }
        if (tagIs(b, at, "fmt ")) {
            if (size < 16) {
                error = "format chunk too short";
                return std::nullopt;
            }
            wav.format = le16(b, body);
            wav.channels = le16(b, body + 2);
            wav.sampleRate = static_cast<int>(le32(b, body + 4));
            const std::uint32_t byteRate = le32(b, body + 8);
            const int blockAlign = le16(b, body + 12);
            wav.bitsPerSample = le16(b, body + 14);
            // These fields repeat what the others already say, so they must agree: mono 16-bit at
            // 44100 Hz needs a frame of 2 bytes and 88200 bytes a second.
            if (blockAlign != wav.channels * wav.bitsPerSample / 8 ||
                byteRate != std::uint32_t(wav.sampleRate) * std::uint32_t(blockAlign)) {
                error = "inconsistent frame size or byte rate";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (tagIs(b, at, "data")) {
            // The samples cannot be interpreted before the format is known, so the order of the
            // two chunks is enforced.
            if (!haveFormat) {
                error = "data before the format chunk";
                return std::nullopt;
            }
            if (wav.format != 1 || wav.bitsPerSample != 16) {
                error = "not 16-bit PCM";
                return std::nullopt;
            }
            if (size % (2 * std::uint32_t(wav.channels)) != 0) {
                error = "data is not a whole number of frames";
                return std::nullopt;
            }
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i) {
                wav.samples[i] = static_cast<std::int16_t>(le16(b, body + 2 * i));
            }
            haveData = true;
        }
        // The stated size excludes the padding byte: a chunk of 5 bytes moves the position on by 8
        // + 6.
        at = body + size + (size & 1);  // chunks are padded to even length
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return std::nullopt;
    }
    return wav;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    // A file that cannot be opened gives an empty vector, which parseWav then reports as not being
    // a RIFF/WAVE file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

double peakDb(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t x : s)
        peak = std::max(peak, std::abs(int(x)));
    // Silence is treated as a peak of 1, giving about -90.3 dB and avoiding the logarithm of zero.
    // The samples were widened to int before abs, so -32768 is handled too.
    return 20.0 * std::log10(std::max(peak, 1) / 32768.0);
}

double rmsDb(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (std::int16_t x : s)
        sum += double(x) * x;
    return toDb(sum / double(std::max<size_t>(s.size(), 1)) / (32768.0 * 32768.0));
}

double meanOf(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (std::int16_t x : s)
        sum += x;
    return sum / double(std::max<size_t>(s.size(), 1)) / 32768.0;
}

size_t longestFullScaleRun(const std::vector<std::int16_t>& s) {
    size_t longest = 0, run = 0;
    for (std::int16_t x : s) {
        // -32767 counts as full scale as well as -32768, so clipping is found whether or not the
        // limiter was symmetric.
        run = (x >= 32767 || x <= -32767) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Compares the join from the last sample to the first with the clip's own movement. An end of 10,
// 20 running into a start of 30, 40 gives a jump of 10 and a bend of 0. At least two samples are
// required.
Seam loopSeam(const std::vector<std::int16_t>& s) {
    const size_t n = s.size();
    // Slope just before a point against the slope just after it; at the seam, "before" is
    // the end of the clip and "after" its start.
    const auto bend = [](double before2, double before1, double after0, double after1) {
        return std::abs((after1 - after0) - (before1 - before2));
    };
    std::vector<double> steps, bends;
    for (size_t i = 1; i < n; ++i)
        steps.push_back(std::abs(double(s[i]) - s[i - 1]));
    for (size_t i = 2; i + 1 < n; ++i)
        bends.push_back(bend(s[i - 2], s[i - 1], s[i], s[i + 1]));
    Seam seam;
    seam.jump = std::abs(double(s[0]) - s[n - 1]);
    seam.bend = bend(s[n - 2], s[n - 1], s[0], s[1]);
    // The limits come from the clip itself, so a bright, busy loop may have a larger step at its
    // seam than a soft one. The 0.999 quantile keeps a few isolated clicks inside a long clip from
    // raising the limit.
    seam.jumpLimit = quantile(steps, 0.999);
    seam.bendLimit = quantile(bends, 0.999);
    return seam;
}

std::vector<double> bandProfile(const std::vector<std::int16_t>& s, int sampleRate) {
    constexpr size_t kSize = 4096;
    std::vector<double> bands(9, 0.0);  // 62.5, 125, ... 16 kHz octaves
    std::vector<std::complex<double>> frame(kSize);
    // Windows overlap by half, so sound faded by the edge of one Hann window is near the middle of
    // the next. A clip shorter than 4096 samples gets no window, and its bands all come out as 0.
    for (size_t start = 0; start + kSize <= s.size(); start += kSize / 2) {
        for (size_t i = 0; i < kSize; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / kSize);
            frame[i] = hann * s[start + i];
        }
        fft(frame);
        for (size_t k = 1; k < kSize / 2; ++k) {
            const double f = double(k) * sampleRate / kSize;
            // Whole octaves above 62.5 Hz select the band: 1000 Hz is 4 octaves up and lands in
            // bands[4]. At 44100 Hz the bins are about 10.8 Hz apart, so the first five fall below
            // the range and are skipped.
            const double octave = std::log2(f / 62.5);
            if (octave < 0.0 || octave >= 9.0) continue;
            bands[static_cast<size_t>(octave)] += std::norm(frame[k]);
        }
    }
    const double loudest = *std::max_element(bands.begin(), bands.end());
    // Subtracting the loudest band removes the overall level, so a clip and a quieter copy of it
    // give nearly the same profile.
    for (double& b : bands)
        b = toDb(b) - toDb(loudest);
    return bands;
}

std::vector<double> envelopeDb(const std::vector<std::int16_t>& s, int sampleRate) {
    // One frame is 10 ms, 441 samples at 44100 Hz. A last partial frame is dropped.
    const auto frame = static_cast<size_t>(sampleRate / 100);
    std::vector<double> env;
    for (size_t start = 0; start + frame <= s.size(); start += frame) {
        double sum = 0.0;
        for (size_t i = start; i < start + frame; ++i)
            sum += double(s[i]) * s[i];
        env.push_back(toDb(sum / double(frame) / (32768.0 * 32768.0)));
    }
    return env;
}

// Finds loud stretches by tracking rises and falls larger than swingDb, so smaller ripples do not
// split one. With a swing of 6, the levels -50, -20, -15, -25, -12 give two bursts, loudest at
// frames 2 and 4: the drop to -25 ends the first, and the rise from there starts the second.
std::vector<Burst> bursts(const std::vector<double>& envelope, double swingDb) {
    std::vector<Burst> found;
    if (envelope.empty()) return found;
    // Everything more than 40 dB below the loudest frame is levelled off, so variations in near
    // silence cannot count as bursts.
    const double floor = *std::max_element(envelope.begin(), envelope.end()) - 40.0;
    bool inside = false;
    double valley = std::numeric_limits<double>::infinity();
    double peak = -valley;
    for (size_t i = 0; i < envelope.size(); ++i) {
        const double e = std::max(envelope[i], floor);
        if (!inside) {
            valley = std::min(valley, e);
            if (e > valley + swingDb) {
                inside = true;
                peak = e;
                found.push_back({i});
            }
        } else if (e > peak) {
            peak = e;
            found.back().loudestFrame = i;
        } else if (e < peak - swingDb) {
            inside = false;
            // The next burst is measured from this frame, not from an older and perhaps deeper
            // valley.
            valley = e;
        }
    }
    return found;
}

// Estimates pitch by comparing a 40 ms window with later copies of the signal and finding the
// delay at which they match best. Returns 0 if the clip is shorter than two windows or nothing
// repeats clearly.
double pitchAt(const std::vector<std::int16_t>& s, int sampleRate, size_t centre) {
    const auto window = static_cast<size_t>(sampleRate * 0.04);
    if (s.size() < 2 * window) return 0.0;
    // Keeps the window inside the clip. The second window's worth of room covers the longest
    // delay, 736 samples against 1764 at 44100 Hz, so the reads at i + lag stay in range.
    const size_t start =
        std::min(centre > window / 2 ? centre - window / 2 : 0, s.size() - 2 * window);
    const int shortest = sampleRate / 500, longest = sampleRate / 60;
    std::vector<double> r(static_cast<size_t>(longest) + 2, 0.0);
    // Covers 60 to 500 Hz plus one delay on either side, because the peak search below looks at
    // both neighbours.
    for (int lag = shortest - 1; lag <= longest + 1; ++lag) {
        double num = 0.0, e1 = 0.0, e2 = 0.0;
        for (size_t i = start; i < start + window; ++i) {
            const double a = s[i], b = s[i + static_cast<size_t>(lag)];
            num += a * b;
            e1 += a * a;
            e2 += b * b;
        }
        // Dividing by the energy of both windows makes the score independent of loudness, and the
        // small constant avoids a division by zero in silence.
        r[static_cast<size_t>(lag)] = num / std::sqrt(e1 * e2 + 1e-9);
    }
    double best = 0.0;
    for (int lag = shortest; lag <= longest; ++lag)
        best = std::max(best, r[size_t(lag)]);
    if (best < 0.5) return 0.0;
    // The first strong peak is the period; later ones are its multiples.
    for (int lag = shortest; lag <= longest; ++lag) {
        const double v = r[size_t(lag)];
        // A 150 Hz voice at 44100 Hz repeats every 294 samples but matches at 588 too, perhaps
        // slightly better. Accepting the first local peak within 90% of the best picks 294 and so
        // avoids an answer an octave too low.
        if (v >= 0.9 * best && v >= r[size_t(lag - 1)] && v >= r[size_t(lag + 1)]) {
            return double(sampleRate) / lag;
        }
    }
    return 0.0;
}

}  // namespace cliptest
