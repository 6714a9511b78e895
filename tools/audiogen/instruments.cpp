/*
 * Renders one note per call into a new buffer, from a frequency in Hz, a held time in seconds and
 * a velocity that scales the output. Each instrument fixes its sample count as held time plus
 * release, sets up its own oscillators, filters and envelopes, then advances them once per sample.
 * The mallet tones are plain tables that mallet turns into sound. The only state shared between
 * notes is the caller's Rng: mallet, warmPad, pluckedString, uprightBass and brass draw from it,
 * so the order of such notes, and for some their length, decides the random values later ones
 * receive.
 */
#include "tools/audiogen/instruments.h"

#include <algorithm>

namespace audiogen {

namespace {

// Partials above this are left out: they would alias or only hiss.
constexpr double kTopPartial = 0.42 * kRate;

// Turns an offset in cents, 1200 to the octave, into a frequency factor: 7 gives about 1.00405,
// and negative values lower the pitch.
double cents(double c) {
    return dm::exp2(c / 1200.0);
}

}  // namespace

MalletTone marimbaTone() {
    // Marimba bars are tuned so their first overtones sit at 4 and 10 times the fundamental.
    return {{{1.0, 1.0, 0.42}, {4.0, 0.32, 0.07}, {10.0, 0.09, 0.018}}, 0.12, 0.0, 0.0, 0.08};
}

MalletTone vibraphoneTone() {
    return {{{1.0, 1.0, 2.4}, {4.0, 0.18, 0.45}, {10.0, 0.05, 0.12}}, 0.22, 5.2, 0.28, 0.03};
}

MalletTone celestaTone() {
    return {{{1.0, 1.0, 1.6}, {2.0, 0.22, 0.5}, {4.0, 0.05, 0.18}}, 0.7, 0.0, 0.0, 0.02};
}

MalletTone glockenspielTone() {
    // A free bar's overtones are inharmonic: 2.76 and 5.40 times the fundamental.
    return {{{1.0, 1.0, 0.9}, {2.76, 0.32, 0.3}, {5.40, 0.14, 0.1}, {8.93, 0.05, 0.05}},
            0.35,
            0.0,
            0.0,
            0.04};
}

Samples mallet(const MalletTone& tone, double freq, double seconds, double velocity, Rng& rng) {
    double longest = 0.0;
    for (const auto& p : tone.partials)
        longest = std::max(longest, p.decay);
    // After six time constants the slowest partial is down to about 0.25%, so a longer request is
    // cut there instead of rendering near silence. A longest decay of 0.9 s caps the note at 5.4
    // s.
    const double held = std::min(seconds, 6.0 * longest);
    const long n = toSamples(held + tone.release);
    Samples out(static_cast<size_t>(n));
    Phase phase;
    OnePoleLowpass clickTone(3500.0);
    Decay clickEnv(0.003);
    std::vector<Decay> envs;
    for (const auto& p : tone.partials)
        envs.emplace_back(p.decay);
    const double tremoloStart = rng.uniform();
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double p = phase.advance(freq);
        double y = 0.0;
        for (size_t k = 0; k < tone.partials.size(); ++k) {
            const auto& part = tone.partials[k];
            const double env = envs[k].next();
            // The limit is 18522 Hz. For note 96, about 2093 Hz, a ratio of 8.93 lands near 18690
            // Hz and is dropped, while 5.40 stays.
            if (part.ratio * freq > kTopPartial) continue;
            y += part.amplitude * env * dm::sinTurns(part.ratio * p);
        }
        // The gain swings between 1 - tremoloDepth and 1, so tremolo only ever takes level away: a
        // depth of 0.28 dips to 0.72. The random start keeps notes from pulsing in step.
        if (tone.tremoloDepth > 0.0) {
            y *= 1.0 -
                 tone.tremoloDepth * 0.5 * (1.0 + dm::sinTurns(tremoloStart + tone.tremoloHz * t));
        }
        // Noise is drawn on each sample even when tone.click is 0, so the number of draws depends
        // on the note's length and not on its tone.
        const double click = clickTone.process(rng.bipolar()) * clickEnv.next();
        // The click is added after the ramp, which would otherwise swallow much of its 3 ms burst.
        y = y * attackRamp(t, 0.0015) + tone.click * click;
        out[static_cast<size_t>(i)] = velocity * y * releaseTaper(t, held, tone.release);
    }
    return out;
}

// Two-operator FM: a 1:1 pair whose index falls away gives the bell-then-mellow tine piano,
// and a fast-decaying 14:1 pair adds the metallic bite of the hammer.
Samples electricPiano(double freq, double seconds, double velocity, Rng& /*rng*/) {
    const double release = 0.3;
    // Higher notes die sooner: 2.4 s at 220 Hz, 1.2 s at 880 Hz. The clamp takes over below about
    // 79 Hz and above about 2590 Hz.
    const double decay = std::clamp(2.4 * std::sqrt(220.0 / freq), 0.7, 4.0);
    const double held = std::min(seconds, 5.0 * decay);
    const long n = toSamples(held + release);
    // Modulating the carrier at 14 times its frequency puts the first upper sideband at 15 times.
    // Above about 1235 Hz that would pass the partial limit, so the bite is left out.
    const bool bite = 15.0 * freq < kTopPartial;
    Samples out(static_cast<size_t>(n));
    Phase carrier, hammer;
    Decay indexEnv(0.28), biteIndex(0.012), biteEnv(0.35), body(decay);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double p = carrier.advance(freq);
        // The index is in radians, hence the division by kTwoPi where it is added to a phase in
        // turns. At full velocity it falls from 1.57 to 0.22, so harder notes start brighter but
        // end equally mellow.
        const double index = (0.35 + 1.0 * velocity) * indexEnv.next() + 0.22;
        const double bi = 1.1 * biteIndex.next();
        const double be = biteEnv.next();
        double y = dm::sinTurns(p + index / dm::kTwoPi * dm::sinTurns(p));
        if (bite) {
            const double h = hammer.advance(14.0 * freq);
            y += 0.22 * velocity * be * dm::sinTurns(p + bi / dm::kTwoPi * dm::sinTurns(h));
        }
        const double env = attackRamp(t, 0.002) * body.next();
        out[static_cast<size_t>(i)] = velocity * env * releaseTaper(t, held, release) * y;
    }
    return out;
}

// Three detuned saws through a gently opening low-pass: the soft, wide menu pad.
Samples warmPad(double freq, double seconds, double velocity, Rng& rng) {
    const double release = 1.6;
    // seconds + release must not be negative, because n is cast to an unsigned size below.
    const long n = toSamples(seconds + release);
    Samples out(static_cast<size_t>(n));
    const double detune[3] = {1.0, cents(7.0), cents(-6.0)};
    Phase ph[3];
    // Random starting phases keep the three saws from lining up at the onset, where their jumps
    // would add up to one hard edge.
    for (auto& p : ph)
        p.value = rng.uniform();
    Phase body;
    Svf filter;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        double y = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double f = freq * detune[k];
            y += sawWave(ph[k].advance(f), f * kDt);
        }
        y = y / 3.0 + 0.5 * dm::sinTurns(body.advance(freq));
        const double open = attackRamp(t, 1.2);
        // The cutoff climbs from 500 Hz to 1000 + 700 * velocity over 1.2 s, reaching 1560 Hz at
        // velocity 0.8.
        filter.set(500.0 + (500.0 + 700.0 * velocity) * open, 0.6);
        // A note shorter than the 0.7 s attack never reaches full level: held for 0.35 s, it gets
        // to 0.5 and fades from there over 1.6 s.
        const double env = adsr(t, seconds, 0.7, 1.8, 0.7, release);
        out[static_cast<size_t>(i)] = velocity * env * filter.process(y).low;
    }
    return out;
}

// Karplus-Strong: a burst of seeded noise circulating through a damped, tuned delay line.
Samples pluckedString(double freq, double seconds, double velocity, Rng& rng) {
    const double release = 0.08;
    const double held = std::min(seconds, 2.5);
    const long n = toSamples(held + release);
    // Reading the line's two oldest samples delays by its length less half a sample; the
    // allpass adds the fraction that tunes the loop to the period.
    const double period = kRate / freq + 0.5;
    // At 441 Hz the period is 100 samples, so the sum is 100.5, the line holds 100 and frac is
    // 0.5. The averaged read delays by 99.5 and the allpass by about 0.5, which gives 100 again.
    const auto length = static_cast<size_t>(std::floor(period));
    const double frac = period - static_cast<double>(length);
    const double c = (1.0 - frac) / (1.0 + frac);
    std::vector<double> line(length);
    OnePoleLowpass brightness(1500.0 + 6000.0 * velocity);
    double mean = 0.0;
    for (auto& s : line) {
        s = brightness.process(rng.bipolar());
        mean += s;
    }
    // A constant offset would pass the averaging almost undamped and linger as a slowly fading
    // shift instead of a tone, so it is removed before the loop starts.
    mean /= static_cast<double>(length);
    for (auto& s : line)
        s -= mean;
    Samples out(static_cast<size_t>(n));
    size_t at = 0;
    double apIn = 0.0, apOut = 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double y = line[at];
        const double next = line[(at + 1) % length];
        // Averaging neighbours damps high frequencies most, so the string mellows as it rings. The
        // weights add up to 0.997, so even the lowest ones lose 0.3% per trip round the line.
        const double avg = 0.4985 * (y + next);
        // On the right, apIn and apOut still hold the previous sample's values, so apIn may be
        // updated only after this line.
        apOut = c * avg + apIn - c * apOut;
        apIn = avg;
        // Overwrites the oldest sample, which has already been read into y. It comes round again
        // after one full trip.
        line[at] = apOut;
        at = (at + 1) % length;
        out[static_cast<size_t>(i)] =
            velocity * y * attackRamp(t, 0.001) * releaseTaper(t, held, release);
    }
    return out;
}

// Saw plus sine through a low-pass whose cutoff snaps down after the attack.
Samples synthBass(double freq, double seconds, double velocity, Rng& /*rng*/) {
    const double release = 0.04;
    const long n = toSamples(seconds + release);
    Samples out(static_cast<size_t>(n));
    Phase saw, sine;
    Svf filter;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double y =
            0.7 * sawWave(saw.advance(freq), freq * kDt) + 0.8 * dm::sinTurns(sine.advance(freq));
        // At full velocity the cutoff starts at 1810 Hz, is near 767 Hz after 90 ms and settles at
        // 160 Hz.
        filter.set(160.0 + (350.0 + 1300.0 * velocity) * dm::exp(-t / 0.09), 1.1);
        const double env = adsr(t, seconds, 0.003, 0.22, 0.6, release);
        out[static_cast<size_t>(i)] = velocity * env * filter.process(y).low;
    }
    return out;
}

// Plucked upright: harmonics that die faster the higher they are, a slight pitch settle at
// the pluck and a low thump of the finger on the string.
Samples uprightBass(double freq, double seconds, double velocity, Rng& rng) {
    const double release = 0.09;
    const long n = toSamples(seconds + release);
    Samples out(static_cast<size_t>(n));
    Phase phase;
    OnePoleLowpass thumpTone(220.0);
    constexpr int kHarmonics = 9;
    std::vector<Decay> envs;
    double amps[kHarmonics];
    for (int k = 1; k <= kHarmonics; ++k) {
        const double kd = static_cast<double>(k);
        // Amplitude falls as k^1.25, with two square roots giving the fourth root so that only
        // exactly rounded operations are used. The second harmonic gets about 0.32.
        amps[k - 1] = k == 1 ? 1.0 : 0.75 / (kd * std::sqrt(std::sqrt(kd)));
        // The time constant shrinks from 1.5 s for the fundamental to about 0.23 s for the ninth
        // harmonic.
        envs.emplace_back(1.5 / (1.0 + 0.7 * (k - 1)));
    }
    Decay settle(0.03), thumpEnv(0.02);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        // Starts 1.2% sharp, about 20 cents, and settles with a 30 ms time constant.
        const double p = phase.advance(freq * (1.0 + 0.012 * settle.next()));
        double y = 0.0;
        for (int k = 1; k <= kHarmonics; ++k) {
            const double env = envs[static_cast<size_t>(k - 1)].next();
            if (k * freq > 4000.0) continue;
            // Since k is whole, k * p moves by whole turns when p wraps, so no harmonic jumps.
            y += amps[k - 1] * env * dm::sinTurns(k * p);
        }
        const double thump = thumpTone.process(rng.bipolar()) * thumpEnv.next();
        y = y * attackRamp(t, 0.004) + 2.5 * thump;
        out[static_cast<size_t>(i)] = velocity * y * releaseTaper(t, seconds, release);
    }
    return out;
}

// Round sine bass with a touch of second harmonic, for the calm menu.
Samples softBass(double freq, double seconds, double velocity, Rng& /*rng*/) {
    const double release = 0.6;
    const long n = toSamples(seconds + release);
    Samples out(static_cast<size_t>(n));
    Phase phase;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double p = phase.advance(freq);
        const double y =
            dm::sinTurns(p) + 0.4 * dm::sinTurns(2.0 * p) + 0.15 * dm::sinTurns(3.0 * p);
        const double env = adsr(t, seconds, 0.04, 2.5, 0.55, release);
        out[static_cast<size_t>(i)] = velocity * env * y;
    }
    return out;
}

// Short, bright off-beat chord hit: two detuned squares and a saw, filter snapping shut.
Samples chordStab(double freq, double seconds, double velocity, Rng& /*rng*/) {
    const double release = 0.06;
    const long n = toSamples(seconds + release);
    Samples out(static_cast<size_t>(n));
    Phase a, b, c;
    Svf filter;
    // The squares sit 16 cents apart and beat slowly against each other, about 4 times a second at
    // 440 Hz.
    const double fa = freq * cents(8.0), fb = freq * cents(-8.0);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double y = 0.4 * squareWave(a.advance(fa), fa * kDt) +
                         0.4 * squareWave(b.advance(fb), fb * kDt) +
                         0.3 * sawWave(c.advance(freq), freq * kDt);
        filter.set(700.0 + 2600.0 * velocity * dm::exp(-t / 0.07), 0.8);
        const double env = adsr(t, seconds, 0.002, 0.09, 0.3, release);
        out[static_cast<size_t>(i)] = velocity * env * filter.process(y).low;
    }
    return out;
}

// Brass: saws whose filter opens with a small overshoot (the "blat"), vibrato arriving late.
Samples brass(double freq, double seconds, double velocity, Rng& rng) {
    const double release = 0.14;
    const long n = toSamples(seconds + release);
    Samples out(static_cast<size_t>(n));
    Phase a, b;
    Svf filter;
    const double vibStart = rng.uniform();
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        // The ramp's time is negative until 0.25 s, which gives 0, so shorter notes stay straight.
        // The full 0.6% swing arrives at 0.55 s.
        const double vib =
            1.0 + 0.006 * attackRamp(t - 0.25, 0.3) * dm::sinTurns(vibStart + 5.5 * t);
        const double fa = freq * vib * cents(5.0), fb = freq * vib * cents(-5.0);
        const double y = sawWave(a.advance(fa), fa * kDt) + sawWave(b.advance(fb), fb * kDt);
        // Peaks near 1.3 at 40 ms and sinks back to 1. At full velocity the cutoff thus reaches
        // about 4300 Hz before settling at 3400 Hz.
        const double blat = attackRamp(t, 0.04) * (1.0 + 0.5 * dm::exp(-t / 0.08));
        filter.set(400.0 + (1200.0 + 1800.0 * velocity) * blat, 0.9);
        const double env = adsr(t, seconds, 0.025, 0.35, 0.75, release);
        out[static_cast<size_t>(i)] = 0.5 * velocity * env * filter.process(y).low;
    }
    return out;
}

}  // namespace audiogen
