/*
 * Computes the noise, waveforms, filters and envelopes that recipes call once per sample. The
 * waveforms and envelopes are pure functions of a phase or a time, so the caller keeps that
 * position. The filters hold their own history and must be fed consecutive samples in order.
 * Retuning an Svf, OnePoleLowpass or Resonator replaces only its coefficients, so it can happen
 * between samples without cutting off the sound still ringing inside.
 */
#include "tools/audiogen/dsp.h"

namespace audiogen {

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The largest
// result is 1 - 2^-53, so 1.0 never comes out.
double Rng::uniform() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

// Nonzero only within one step of the wrap. At t = 0 it returns -1, so sawWave gives -1 + 1 = 0,
// the middle of its jump from 1 to -1.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double sawWave(double phase, double step) {
    return 2.0 * phase - 1.0 - polyBlep(phase, step);
}

double squareWave(double phase, double step) {
    double half = phase + 0.5;
    half -= std::floor(half);
    const double naive = phase < 0.5 ? 1.0 : -1.0;
    return naive + polyBlep(phase, step) - polyBlep(half, step);
}

namespace {

struct Rbj {
    double cosw, alpha;
};

Rbj rbj(double freq, double q) {
    const double w = freq * kDt;  // turns per sample
    return {dm::cosTurns(w), dm::sinTurns(w) / (2.0 * q)};
}

}  // namespace

Biquad Biquad::lowpass(double freq, double q) {
    const auto [c, al] = rbj(freq, q);
    const double a0 = 1.0 + al;
    Biquad f;
    f.b0_ = (1.0 - c) / 2.0 / a0;
    f.b1_ = (1.0 - c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - al) / a0;
    return f;
}

Biquad Biquad::highpass(double freq, double q) {
    const auto [c, al] = rbj(freq, q);
    const double a0 = 1.0 + al;
    Biquad f;
    f.b0_ = (1.0 + c) / 2.0 / a0;
    f.b1_ = -(1.0 + c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - al) / a0;
    return f;
}

Biquad Biquad::bandpass(double freq, double q) {
    const auto [c, al] = rbj(freq, q);
    const double a0 = 1.0 + al;
    Biquad f;
    f.b0_ = al / a0;
    f.b1_ = 0.0;
    f.b2_ = -al / a0;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - al) / a0;
    return f;
}

double Biquad::process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

void Svf::set(double freq, double q) {
    // The tangent grows without bound towards half the sample rate, so the cutoff stops at 19845
    // Hz. q must not be zero.
    freq = std::clamp(freq, 10.0, 0.45 * kRate);
    g_ = dm::tanPi(freq * kDt);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

Svf::Out Svf::process(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

void OnePoleLowpass::set(double freq) {
    a_ = 1.0 - dm::exp(-dm::kTwoPi * freq * kDt);
}

void Resonator::set(double freq, double bandwidth) {
    const double r = dm::exp(-dm::kPi * bandwidth * kDt);
    c_ = -r * r;
    b_ = 2.0 * r * dm::cosTurns(freq * kDt);
    // For a constant input this makes a_ / (1 - b_ - c_) equal 1, whatever the tuning.
    a_ = 1.0 - b_ - c_;
}

double Resonator::process(double x) {
    const double y = a_ * x + b_ * y1_ + c_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double attackRamp(double t, double attack) {
    if (t <= 0.0) return 0.0;
    if (t >= attack) return 1.0;
    const double x = t / attack;
    return x * x * (3.0 - 2.0 * x);
}

double releaseTaper(double t, double noteEnd, double release) {
    if (t <= noteEnd) return 1.0;
    if (t >= noteEnd + release) return 0.0;
    const double x = 1.0 - (t - noteEnd) / release;
    return x * x * (3.0 - 2.0 * x);
}

double adsr(double t, double noteEnd, double a, double d, double s, double r) {
    // Time freezes at noteEnd, so a note released halfway through its attack fades from 0.5
    // instead of jumping to full level.
    const double held = std::min(t, noteEnd);
    double level;
    if (held < a) {
        level = attackRamp(held, a);
    } else {
        level = s + (1.0 - s) * dm::exp(-(held - a) / d);
    }
    return level * releaseTaper(t, noteEnd, r);
}

}  // namespace audiogen
