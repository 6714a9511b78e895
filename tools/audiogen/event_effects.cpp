/*
 * Builds each effect by adding short notes and synthesized bursts into one buffer at chosen sample
 * offsets, then passing the mix through withRoom. Effects that use noise draw from one local Rng
 * with a fixed seed, so layers take random values in code order: moving or lengthening a noisy
 * layer changes what the later ones get. The lambdas given to synth capture oscillators and
 * filters by reference. synth calls them once per sample in time order and finishes before it
 * returns, so that state carries over correctly from sample to sample.
 */
#include "tools/audiogen/effects.h"
#include "tools/audiogen/instruments.h"
#include "tools/audiogen/mix.h"

namespace audiogen {

Samples successFanfare() {
    Rng rng(0x5cce55);
    Samples out;
    // G4 C5 E5 G5 up, then C major held with the octave on top.
    const int run[4] = {67, 72, 76, 79};
    // Notes start 85 ms apart but brass rings for 0.12 s plus its release, so they overlap. That
    // is also too short for brass's vibrato, which begins at 0.25 s, to be heard.
    for (int k = 0; k < 4; ++k) {
        const long at = toSamples(0.085 * k);
        addAt(out, at, brass(dm::midiHz(run[k]), 0.12, 0.75, rng), 0.8);
        addAt(out, at, mallet(glockenspielTone(), dm::midiHz(run[k] + 12), 0.1, 0.5, rng), 0.35);
    }
    const long chordAt = toSamples(0.38);
    for (int p : {60, 64, 67, 72, 76}) {
        addAt(out, chordAt, brass(dm::midiHz(p), 0.95, 0.9, rng), 0.55);
    }
    // The bells roll upwards in proportion to pitch: 84 starts with the chord, 88 comes 30 ms
    // later, 91 at 52.5 ms and 96 at 90 ms.
    for (int p : {84, 88, 91, 96}) {
        addAt(out, chordAt + toSamples(0.03 * (p - 84) / 4.0),
              mallet(glockenspielTone(), dm::midiHz(p), 0.6, 0.45, rng), 0.3);
    }
    return withRoom(out, 0.6, 0.5, 0.35, 0.3);
}

Samples failedTrombone() {
    Rng rng(0xfa11);
    Samples out;
    // Bb3 A3 Ab3 G3, each a little sadder; a plunger mute opens and closes on every note.
    const struct {
        double at, length;
        int pitch;
    } notes[4] = {{0.0, 0.3, 58}, {0.36, 0.3, 57}, {0.72, 0.3, 56}, {1.1, 0.7, 55}};
    for (int k = 0; k < 4; ++k) {
        const auto& n = notes[k];
        const bool last = k == 3;
        const double base = dm::midiHz(n.pitch);
        // Declared inside the loop so that each note starts with phase 0 and an empty filter.
        Phase a, b;
        Svf mute;
        addAt(out, toSamples(n.at), synth(n.length + 0.08, [&](double t) {
                  // Held at 1 through the 0.08 s release, so the pitch stays at its lowest point,
                  // 3% or about half a semitone down, while the note fades.
                  const double x = std::min(t / n.length, 1.0);
                  const double wobble =
                      last ? 0.025 * attackRamp(t, 0.15) * dm::sinTurns(4.5 * t) : 0.0;
                  const double droop = 1.0 - 0.03 * x * x;  // each note sags as breath runs out
                  const double f = base * droop * (1.0 + wobble);
                  const double y = sawWave(a.advance(f), f * kDt) +
                                   0.5 * sawWave(b.advance(f * 1.003), f * 1.003 * kDt);
                  // Half a turn of sine: closed at 0, fully open at 0.1 s, closed again from 0.2 s
                  // on. The cutoff thus goes from 280 to 1580 Hz and back. The last note takes
                  // 0.35 s and opens less as x grows.
                  const double open = dm::sinTurns(0.5 * std::min(t / (last ? 0.35 : 0.2), 1.0));
                  mute.set(280.0 + 1300.0 * open * (last ? 1.0 - 0.6 * x : 1.0), 1.6);
                  const double env = adsr(t, n.length, 0.02, 0.25, 0.8, 0.08);
                  return env * mute.process(y).low;
              }));
    }
    return withRoom(out, 0.45, 0.5, 0.2, 0.1);
}

Samples rewardSparkle() {
    Rng rng(0x5ba7c1e);
    Samples out;
    // A whoosh rising under a fast pentatonic run.
    Svf sweep;
    addAt(out, 0, synth(0.5, [&](double t) {
              sweep.set(800.0 + 7000.0 * t / 0.5, 2.0);
              const double s = dm::sinTurns(t);  // swell over the half second
              return 0.25 * s * s * sweep.process(rng.bipolar()).band;
          }));
    const int run[8] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int k = 0; k < 8; ++k) {
        addAt(out, toSamples(0.05 * k),
              mallet(glockenspielTone(), dm::midiHz(run[k]), 0.2, 0.4 + 0.05 * k, rng), 0.6);
    }
    const long chordAt = toSamples(0.42);
    for (int p : {60, 64, 67, 71, 76}) {
        addAt(out, chordAt, warmPad(dm::midiHz(p), 0.35, 0.8, rng), 0.5);
    }
    addAt(out, chordAt, mallet(glockenspielTone(), dm::midiHz(96), 0.8, 0.8, rng), 0.7);
    // Sparkles: tiny, random high pings fading with the chord.
    const int sparkle[5] = {96, 98, 100, 103, 105};
    for (int k = 0; k < 12; ++k) {
        // The pings spread from 0.5 s to about 1.3 s, each up to 30 ms late so they don't tick
        // evenly. Time, pitch and then the note's own noise are drawn in this order.
        const double at = 0.5 + 0.07 * k + 0.03 * rng.uniform();
        const int pitch = sparkle[static_cast<size_t>(rng.next() % 5)];
        // Falls from 0.25 for the first ping to about 0.04 for the twelfth, without reaching zero.
        const double level = 0.25 * (1.0 - k / 13.0);
        addAt(out, toSamples(at), mallet(glockenspielTone(), dm::midiHz(pitch), 0.1, level, rng),
              0.6);
    }
    out = withRoom(out, 0.75, 0.4, 0.45, 0.2);
    fitTo(out, 1.9, 0.6);
    return out;
}

Samples doorCreakShut() {
    Rng rng(0xd00c);
    Samples out;
    // The hinge sticks and slips: a train of little impulses, uneven in spacing and strength,
    // whose rate rises and falls with the swing, ringing the door's wooden body.
    Resonator body[3];
    const double modes[3][2] = {{430.0, 45.0}, {1150.0, 90.0}, {2350.0, 160.0}};
    const double mix[3] = {1.0, 0.7, 0.35};
    const double creak = 0.85;
    double nextSlip = 0.0;
    double slipSize = 1.0;
    addAt(out, 0,
          synth(creak + 0.05,
                [&](double t) {
                    const double x = std::min(t / creak, 1.0);
                    double impulse = 0.0;
                    // True on the very first sample, so the creak opens with an impulse of size 1.
                    // Each slip then schedules the next one and picks its size in advance.
                    if (t >= nextSlip) {
                        // Speed of the swing: slow start, fastest past the middle, slowing.
                        const double speed = dm::sinTurns(0.5 * x);
                        // At t = 0 this is 28 slips per second, about 36 ms apart before jitter.
                        // The sine can take away at most 15, so the rate stays above zero and the
                        // division below is always defined.
                        const double rate =
                            28.0 + 120.0 * speed * speed + 15.0 * dm::sinTurns(3.3 * t);
                        const double jitter = 1.0 + 0.3 * rng.bipolar();
                        nextSlip = t + jitter / rate;
                        impulse = slipSize;
                        slipSize = 0.45 + 0.55 * rng.uniform();
                    }
                    const double env = attackRamp(t, 0.08) * releaseTaper(t, creak - 0.15, 0.15);
                    double y = 0.0;
                    for (int k = 0; k < 3; ++k) {
                        // Retuned each sample as the modes rise by 6%, the first from 430 to 455.8
                        // Hz. The resonators keep ringing between impulses because set leaves
                        // their history alone.
                        body[k].set(modes[k][0] * (1.0 + 0.06 * x), modes[k][1]);
                        y += mix[k] * body[k].process(impulse);
                    }
                    return env * y;
                }),
          4.0);
    // The door meets the frame, then the latch snaps in.
    Phase thud;
    OnePoleLowpass dull(400.0);
    addAt(out, toSamples(0.92), synth(0.3, [&](double t) {
              // The pitch drops from 85 Hz towards 55 Hz with a 20 ms time constant, which gives
              // the thud its punch.
              const double low =
                  dm::sinTurns(thud.advance(55.0 + 30.0 * dm::exp(-t / 0.02))) * dm::exp(-t / 0.09);
              const double knock = dull.process(rng.bipolar()) * dm::exp(-t / 0.03);
              return attackRamp(t, 0.0015) * (1.0 * low + 2.0 * knock);
          }));
    Biquad snap = Biquad::bandpass(3200.0, 4.0);
    Resonator tongue;
    tongue.set(2600.0, 60.0);
    // Starts 30 ms after the thud, while that is still sounding. One noise burst drives both
    // filters, so the snap and the ring share an onset.
    addAt(out, toSamples(0.95), synth(0.15, [&](double t) {
              const double n = rng.bipolar() * dm::exp(-t / 0.006);
              return attackRamp(t, 0.0008) * (2.0 * snap.process(n) + 0.4 * tongue.process(n));
          }));
    return withRoom(out, 0.4, 0.6, 0.22, 0.15);
}

}  // namespace audiogen
