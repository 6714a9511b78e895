#pragma once
// Deterministic math for the synthesizer. The committed clips must come out byte for byte the
// same from every build (release, debug, sanitizers) and every C library, so the render path
// uses only operations IEEE 754 rounds exactly (+ - * / sqrt floor ldexp) instead of std::sin
// or std::exp, whose last bit can differ between libraries and between compile-time folding and
// run-time calls.
#include <algorithm>
#include <cmath>

namespace audiogen::dm {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kLn2 = 0.69314718055994530942;
inline constexpr double kLog2E = 1.44269504088896340736;
inline constexpr double kLog2Of10 = 3.32192809488736234787;

// sin(2*pi*t), with t in turns. Taylor series to x^17 on [-pi/2, pi/2]: error below 1e-13.
inline double sinTurns(double t) {
    double r = t - std::floor(t + 0.5);  // [-0.5, 0.5)
    if (r > 0.25) {
        r = 0.5 - r;
    } else if (r < -0.25) {
        r = -0.5 - r;
    }
    const double x = kTwoPi * r;
    const double x2 = x * x;
    double s = 1.0;
    // 1 - x^2/(2k(2k+1)) * s, from the innermost term outwards.
    s = 1.0 - x2 * (1.0 / (16.0 * 17.0)) * s;
    s = 1.0 - x2 * (1.0 / (14.0 * 15.0)) * s;
    s = 1.0 - x2 * (1.0 / (12.0 * 13.0)) * s;
    s = 1.0 - x2 * (1.0 / (10.0 * 11.0)) * s;
    s = 1.0 - x2 * (1.0 / (8.0 * 9.0)) * s;
    s = 1.0 - x2 * (1.0 / (6.0 * 7.0)) * s;
    s = 1.0 - x2 * (1.0 / (4.0 * 5.0)) * s;
    s = 1.0 - x2 * (1.0 / (2.0 * 3.0)) * s;
    return x * s;
}

inline double cosTurns(double t) {
    return sinTurns(t + 0.25);
}

// 2^x. The fraction goes through a Taylor series of e^y (y < ln 2, error below 1e-15).
inline double exp2(double x) {
    x = std::clamp(x, -1000.0, 1000.0);
    const double n = std::floor(x);
    const double y = (x - n) * kLn2;
    double p = 1.0;
    for (int k = 16; k >= 1; --k)
        p = 1.0 + y * p / k;
    return std::ldexp(p, static_cast<int>(n));
}

inline double exp(double x) {
    return exp2(x * kLog2E);
}

inline double dbToGain(double db) {
    return exp2(db / 20.0 * kLog2Of10);
}

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double midiHz(double note) {
    return 440.0 * exp2((note - 69.0) / 12.0);
}

inline double tanh(double x) {
    if (x > 20.0) return 1.0;
    if (x < -20.0) return -1.0;
    const double e = exp(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

// tan(pi * f), for filter prewarping; f is a frequency over the sample rate, below 0.5.
inline double tanPi(double f) {
    return sinTurns(f * 0.5) / cosTurns(f * 0.5);
}

}  // namespace audiogen::dm
