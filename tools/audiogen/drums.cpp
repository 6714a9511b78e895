#include "tools/audiogen/drums.h"

namespace audiogen {

namespace {

// Runs `shape(t)` for `seconds`, with a short ramp so no hit starts on a step.
template <class Shape>
Samples render(double seconds, double velocity, Shape shape) {
    return synth(seconds, [&](double t) {
        // The last 5 ms fade out so a long tail never ends on a step either.
        const double tail = releaseTaper(t, seconds - 0.005, 0.005);
        return velocity * attackRamp(t, 0.0008) * tail * shape(t);
    });
}

// The six detuned square oscillators of the classic analogue cymbal circuit.
struct Metal {
    explicit Metal(double scale, Rng& rng) {
        const double base[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        for (int k = 0; k < 6; ++k) {
            freq[k] = base[k] * scale;
            phase[k].value = rng.uniform();
        }
    }
    double next() {
        double y = 0.0;
        for (int k = 0; k < 6; ++k)
            y += squareWave(phase[k].advance(freq[k]), freq[k] * kDt);
        return y / 6.0;
    }
    double freq[6];
    Phase phase[6];
};

}  // namespace

Samples kickDrum(double velocity, Rng& rng) {
    Phase phase;
    OnePoleLowpass clickTone(3000.0);
    Decay sweep(0.03), body(0.17), click(0.005);
    return render(0.4, velocity, [&](double) {
        const double f = 52.0 + 110.0 * sweep.next();
        const double thump = dm::sinTurns(phase.advance(f)) * body.next();
        const double snap = clickTone.process(rng.bipolar()) * click.next();
        // Driving the sine into a soft clip adds the harmonics that let a kick be heard on
        // small speakers.
        return dm::tanh(2.2 * (thump + 0.8 * snap)) / dm::tanh(2.2);
    });
}

Samples handClap(double velocity, Rng& rng) {
    Biquad band = Biquad::bandpass(1150.0, 1.3);
    return render(0.35, velocity, [&](double t) {
        // Several hands a few milliseconds apart, then the room.
        double env = 0.0;
        for (double at : {0.0, 0.009, 0.018}) {
            if (t >= at) env += attackRamp(t - at, 0.0006) * dm::exp(-(t - at) / 0.0045);
        }
        if (t >= 0.026) env += 0.8 * attackRamp(t - 0.026, 0.001) * dm::exp(-(t - 0.026) / 0.07);
        return 2.2 * env * band.process(rng.bipolar());
    });
}

namespace {

// A hi-hat: noise and the cymbal's squares, high-passed above `cutoff`, dying away with time
// constant `decay`. Closed and open differ only in those and in length.
Samples hat(double seconds, double cutoff, double decay, double velocity, Rng& rng) {
    Biquad high = Biquad::highpass(cutoff, 0.7);
    Metal metal(1.9, rng);
    return render(seconds, velocity, [&](double t) {
        const double x = 0.6 * rng.bipolar() + 0.6 * metal.next();
        return high.process(x) * dm::exp(-t / decay);
    });
}

}  // namespace

Samples closedHat(double velocity, Rng& rng) {
    return hat(0.12, 7000.0, 0.022, velocity, rng);
}

Samples openHat(double velocity, Rng& rng) {
    return hat(0.6, 6500.0, 0.2, velocity, rng);
}

Samples rideCymbal(double velocity, Rng& rng) {
    Biquad body = Biquad::bandpass(5200.0, 0.9);
    Biquad ping = Biquad::bandpass(3100.0, 6.0);
    Metal metal(2.3, rng);
    Decay washEnv(0.65), bellEnv(0.25);
    return render(1.5, velocity, [&](double) {
        const double m = metal.next();
        const double wash = body.process(m + 0.25 * rng.bipolar()) * washEnv.next();
        const double bell = ping.process(m) * bellEnv.next();
        return 1.2 * wash + 1.6 * bell;
    });
}

Samples hatFoot(double velocity, Rng& rng) {
    Biquad band = Biquad::bandpass(6500.0, 1.4);
    Phase thud;
    return render(0.08, velocity, [&](double t) {
        return 1.5 * band.process(rng.bipolar()) * dm::exp(-t / 0.016) +
               0.15 * dm::sinTurns(thud.advance(380.0)) * dm::exp(-t / 0.01);
    });
}

Samples brushTap(double velocity, Rng& rng) {
    Biquad band = Biquad::bandpass(2600.0, 0.9);
    return render(0.25, velocity, [&](double t) {
        return 1.4 * band.process(rng.bipolar()) * attackRamp(t, 0.003) * dm::exp(-t / 0.06);
    });
}

Samples brushSwish(double seconds, double velocity, Rng& rng) {
    Biquad band = Biquad::bandpass(3600.0, 0.6);
    return render(seconds, velocity, [&](double t) {
        const double s = dm::sinTurns(0.5 * t / seconds);  // one smooth arc over the stroke
        return 0.8 * band.process(rng.bipolar()) * s * s;
    });
}

Samples shaker(double velocity, Rng& rng) {
    Biquad high = Biquad::highpass(5000.0, 0.7);
    return render(0.12, velocity, [&](double t) {
        return high.process(rng.bipolar()) * attackRamp(t, 0.012) * dm::exp(-t / 0.035);
    });
}

}  // namespace audiogen
