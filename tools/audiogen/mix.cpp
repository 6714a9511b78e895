/*
 * Mixes buffers of samples by offset and runs them through delay-line effects, ending in 16-bit
 * output. The effects keep their delay lines and positions between calls, so samples must be fed
 * one at a time in time order. Levels may go above 1 along the way, because toPcm16 rescales by
 * the measured peak at the end.
 */
#include "tools/audiogen/mix.h"

#include <cstdlib>

namespace audiogen {

void addAt(Samples& dst, long start, const Samples& src, double gain) {
    // A negative start moves the whole sound to 0 rather than cutting off its head.
    if (start < 0) start = 0;
    const size_t begin = static_cast<size_t>(start);
    if (dst.size() < begin + src.size()) dst.resize(begin + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i)
        dst[begin + i] += gain * src[i];
}

void addWrapped(Samples& loop, long start, const Samples& src, double gain) {
    if (loop.empty()) return;
    const long length = static_cast<long>(loop.size());
    // The remainder keeps the sign of start, so length is added back: -3 in a loop of 10 becomes
    // 7. A src longer than the loop laps it and stacks on itself.
    size_t at = static_cast<size_t>(((start % length) + length) % length);
    for (double x : src) {
        loop[at] += gain * x;
        if (++at == loop.size()) at = 0;
    }
}

namespace {

// The classic tunings at 44.1 kHz: mutually prime lengths keep the echoes from lining up.
constexpr size_t kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr size_t kAllpassLengths[4] = {556, 441, 341, 225};

}  // namespace

// A roomSize of 0.6 gives a feedback of 0.868, and 1.0 gives 0.98; it must stay below 1 for the
// combs to die away.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(0.7 + 0.28 * roomSize), damping_(0.4 * damping) {
    for (size_t k = 0; k < combs_.size(); ++k)
        combs_[k].line.assign(kCombLengths[k], 0.0);
    for (size_t k = 0; k < allpasses_.size(); ++k) {
        allpasses_[k].line.assign(kAllpassLengths[k], 0.0);
    }
}

double Reverb::process(double x) {
    const double in = 0.015 * x;
    double out = 0.0;
    for (auto& c : combs_) {
        const double y = c.line[c.at];
        // This lowpass sits inside the feedback path, so highs lose more than lows on each trip
        // round the line.
        c.store = y * (1.0 - damping_) + c.store * damping_;
        c.line[c.at] = in + c.store * feedback_;
        if (++c.at == c.line.size()) c.at = 0;
        out += y;
    }
    for (auto& a : allpasses_) {
        const double y = a.line[a.at];
        a.line[a.at] = out + 0.5 * y;
        // The line has to be written first, since this overwrites the input it needs.
        out = y - out;
        if (++a.at == a.line.size()) a.at = 0;
    }
    return out;
}

Echo::Echo(double seconds, double feedback, double tone)
    : line_(static_cast<size_t>(std::max(1L, toSamples(seconds))), 0.0),
      feedback_(feedback),
      tone_(tone) {}

double Echo::process(double x) {
    const double y = line_[at_];
    line_[at_] = x + feedback_ * tone_.process(y);
    if (++at_ == line_.size()) at_ = 0;
    // Only the delayed signal comes back; the caller adds the dry sound.
    return y;
}

Samples withRoom(const Samples& dry, double room, double damping, double wet, double tail) {
    Reverb reverb(room, damping);
    Samples out(dry.size() + static_cast<size_t>(toSamples(tail)), 0.0);
    for (size_t i = 0; i < out.size(); ++i) {
        // Zeros after the dry sound let the reverb ring out over the tail.
        const double x = i < dry.size() ? dry[i] : 0.0;
        out[i] = x + wet * reverb.process(x);
    }
    return out;
}

void fitTo(Samples& s, double seconds, double fade) {
    const size_t keep = static_cast<size_t>(toSamples(seconds));
    if (s.size() <= keep) return;
    s.resize(keep);
    const double end = static_cast<double>(keep) * kDt;
    for (size_t i = 0; i < keep; ++i) {
        s[i] *= releaseTaper(static_cast<double>(i) * kDt, end - fade, fade);
    }
}

double peakOf(const Samples& s) {
    double peak = 0.0;
    for (double x : s)
        peak = std::max(peak, std::abs(x));
    return peak;
}

std::vector<std::int16_t> toPcm16(const Samples& s, double peakDb) {
    const double peak = peakOf(s);
    const double scale = peak > 0.0 ? 32767.0 * dm::dbToGain(peakDb) / peak : 0.0;
    std::vector<std::int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const long v = std::lround(s[i] * scale);
        // Matters when peakDb is above 0, where the scaled peak would not fit in 16 bits.
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32767L, 32767L));
    }
    return out;
}

}  // namespace audiogen
