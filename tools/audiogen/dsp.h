#pragma once
// Building blocks of the recipes: seeded noise, band-limited oscillators, filters, envelopes.
// Everything runs in double precision at one sample rate and uses detmath for determinism.
#include <cstdint>
#include <vector>

#include "tools/audiogen/detmath.h"

namespace audiogen {

// Every clip is rendered at this rate: the mixer plays them without resampling.
inline constexpr int kRate = 44100;
inline constexpr double kDt = 1.0 / kRate;

using Samples = std::vector<double>;

inline long toSamples(double seconds) {
    return std::lround(seconds * kRate);
}

// splitmix64: tiny, fast, and the same sequence on every platform (std's distributions are not).
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();  // [0, 1)
    double bipolar() { return 2.0 * uniform() - 1.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint64_t state_;
};

// A phase in turns that advances by freq/kRate per sample and stays in [0, 1).
struct Phase {
    double value = 0.0;
    double advance(double freq) {
        value += freq * kDt;
        value -= std::floor(value);
        return value;
    }
};

// PolyBLEP-corrected waveforms: the corner correction keeps aliasing out of the audible band.
double polyBlep(double phase, double step);
double sawWave(double phase, double step);
double squareWave(double phase, double step);

// Robert Bristow-Johnson's biquads, transposed direct form II.
class Biquad {
  public:
    static Biquad lowpass(double freq, double q);
    static Biquad highpass(double freq, double q);
    static Biquad bandpass(double freq, double q);  // 0 dB at the centre
    double process(double x);
    void reset() { z1_ = z2_ = 0.0; }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// Topology-preserving state-variable filter whose cutoff may change every sample.
class Svf {
  public:
    struct Out {
        double low, band, high;
    };
    void set(double freq, double q);
    Out process(double x);

  private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
};

class OnePoleLowpass {
  public:
    explicit OnePoleLowpass(double freq = 1000.0) { set(freq); }
    void set(double freq);
    double process(double x) { return y_ += a_ * (x - y_); }

  private:
    double a_ = 1.0, y_ = 0.0;
};

// Two-pole resonator with unit gain at 0 Hz, as used for formants; retunable per sample.
class Resonator {
  public:
    void set(double freq, double bandwidth);
    double process(double x);

  private:
    double a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// exp(-t / tau) sampled at t = 0, kDt, 2 kDt...: one multiply per sample instead of an exp.
class Decay {
  public:
    explicit Decay(double tau) : factor_(dm::exp(-kDt / tau)) {}
    double next() {
        const double v = value_;
        value_ *= factor_;
        return v;
    }

  private:
    double value_ = 1.0;
    double factor_;
};

// Envelopes, as functions of the time since the note began.
double attackRamp(double t, double attack);                     // 0 -> 1, smooth
double releaseTaper(double t, double noteEnd, double release);  // 1 until noteEnd, then -> 0
double adsr(double t, double noteEnd, double a, double d, double s, double r);

// `seconds` of sound from `shape(t)`, t in seconds from the start.
template <class Shape>
Samples synth(double seconds, Shape shape) {
    const long n = toSamples(seconds);
    Samples out(static_cast<size_t>(std::max(0L, n)));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = shape(static_cast<double>(i) * kDt);
    return out;
}

}  // namespace audiogen
