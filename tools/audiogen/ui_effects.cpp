#include "tools/audiogen/effects.h"
#include "tools/audiogen/mix.h"

namespace audiogen {

Samples buttonClick() {
    Phase phase;
    Rng rng(0xc11c);
    Biquad air = Biquad::highpass(4000.0, 0.7);
    return synth(0.14, [&](double t) {
        // A falling blip is heard as a tap; the noise tick gives it a crisp edge.
        const double p = phase.advance(850.0 + 950.0 * dm::exp(-t / 0.012));
        const double body = (dm::sinTurns(p) + 0.25 * dm::sinTurns(2.0 * p) * dm::exp(-t / 0.01)) *
                            dm::exp(-t / 0.024);
        const double tick = air.process(rng.bipolar()) * dm::exp(-t / 0.0018);
        return attackRamp(t, 0.0008) * (body + 0.45 * tick);
    });
}

namespace {

// A knock on wood with a rattle of the loose bolt behind it.
Samples knock(double pitch, double level, Rng& rng) {
    Phase thud;
    Biquad wood = Biquad::bandpass(pitch * 5.5, 3.0);
    Biquad bolt = Biquad::bandpass(2700.0, 9.0);
    return synth(0.2, [&](double t) {
        const double low = dm::sinTurns(thud.advance(pitch * (1.0 + 0.25 * dm::exp(-t / 0.01)))) *
                           dm::exp(-t / 0.035);
        const double n = rng.bipolar();
        const double knockNoise = wood.process(n) * dm::exp(-t / 0.012);
        const double rattle = bolt.process(n) * dm::exp(-t / 0.03);
        return level * attackRamp(t, 0.001) * (low + 3.0 * knockNoise + 1.8 * rattle);
    });
}

}  // namespace

Samples lockedKnock() {
    Rng rng(0x10c4);
    Samples out;
    addAt(out, 0, knock(165.0, 1.0, rng));
    addAt(out, toSamples(0.12), knock(140.0, 0.8, rng));
    return withRoom(out, 0.3, 0.7, 0.25, 0.12);
}

Samples purchaseBuzz() {
    Samples out;
    // Two short buzzy tones, the second a fourth lower: the universal "can't do that". Each
    // starts bright and fades, so the buzz is firm without being harsh.
    const struct { double at, length, freq; } tones[2] = {{0.0, 0.14, 311.1}, {0.18, 0.24, 233.1}};
    for (const auto& tone : tones) {
        Phase a, b;
        Svf filter;
        Decay brightness(0.08);
        const double fa = tone.freq * 1.004, fb = tone.freq * 0.996;
        addAt(out, toSamples(tone.at), synth(tone.length + 0.04, [&](double t) {
                  const double y = 0.5 * squareWave(a.advance(fa), fa * kDt) +
                                   0.5 * sawWave(b.advance(fb), fb * kDt);
                  filter.set(700.0 + 1500.0 * brightness.next(), 1.0);
                  const double env = adsr(t, tone.length, 0.004, 0.1, 0.45, 0.04);
                  return env * filter.process(y).low;
              }));
    }
    return withRoom(out, 0.25, 0.6, 0.15, 0.08);
}

Samples cashRegister() {
    Rng rng(0xca54);
    Samples out;
    // The drawer mechanism: a dull clunk with a noisy snap.
    Phase clunk;
    Biquad snapBand = Biquad::bandpass(1800.0, 1.5);
    addAt(out, 0, synth(0.08, [&](double t) {
              const double low = dm::sinTurns(clunk.advance(300.0)) * dm::exp(-t / 0.012);
              const double snap = snapBand.process(rng.bipolar()) * dm::exp(-t / 0.008);
              return attackRamp(t, 0.0008) * (0.5 * low + 1.6 * snap);
          }));
    // The coin: a small bell's inharmonic partials, each beating against a twin a few hertz
    // away, which makes the shimmer of metal.
    struct Partial {
        double freq, amp, decay;
    };
    const auto ring = [&](double base, double level, double length) {
        const Partial partials[5] = {{1.0, 1.0, 0.45},
                                     {2.32, 0.6, 0.3},
                                     {3.1, 0.45, 0.22},
                                     {4.26, 0.3, 0.14},
                                     {5.0, 0.2, 0.1}};
        Phase ph[5], twin[5];
        return synth(length, [&](double t) {
            double y = 0.0;
            for (int k = 0; k < 5; ++k) {
                const double f = base * partials[k].freq;
                if (f > 0.42 * kRate) continue;
                const double s = dm::sinTurns(ph[k].advance(f)) +
                                 0.5 * dm::sinTurns(twin[k].advance(f + 3.0 + k));
                y += partials[k].amp * dm::exp(-t / partials[k].decay) * s;
            }
            return level * attackRamp(t, 0.0008) * releaseTaper(t, length - 0.02, 0.02) * y;
        });
    };
    addAt(out, toSamples(0.05), ring(1975.5, 0.5, 0.8));
    addAt(out, toSamples(0.13), ring(2637.0, 0.3, 0.5));
    return withRoom(out, 0.4, 0.5, 0.2, 0.1);
}

}  // namespace audiogen
