#include "tools/audiogen/voice.h"

#include "tools/audiogen/mix.h"

#include <array>
#include <vector>

namespace audiogen {

VoiceProfile maleShopkeeper() {
    return {118.0, 1.0, 0.12, 1.0, 0x6d616c65};
}
VoiceProfile femaleShopkeeper() {
    return {212.0, 1.17, 0.22, 0.94, 0x66656d};
}

namespace {

// A value over time given by key points, eased between them.
class Contour {
  public:
    struct Key {
        double time, value;
    };
    explicit Contour(std::vector<Key> keys) : keys_(std::move(keys)) {}
    double at(double t) const {
        if (t <= keys_.front().time) return keys_.front().value;
        for (size_t k = 1; k < keys_.size(); ++k) {
            if (t < keys_[k].time) {
                const Key& a = keys_[k - 1];
                const Key& b = keys_[k];
                const double x = (t - a.time) / (b.time - a.time);
                return a.value + (b.value - a.value) * x * x * (3.0 - 2.0 * x);
            }
        }
        return keys_.back().value;
    }

  private:
    std::vector<Key> keys_;
};

// Formant targets of an adult male voice, Hz, F1..F5. F5 barely moves between vowels; it
// keeps the top of the voice from falling away.
struct Vowel {
    std::array<double, 5> freq;
};
constexpr Vowel kE = {{550.0, 1770.0, 2490.0, 3500.0, 4500.0}};  // the "e" of "hell"
constexpr Vowel kL = {{360.0, 1000.0, 2650.0, 3500.0, 4500.0}};  // the "l"
constexpr Vowel kO = {{520.0, 880.0, 2450.0, 3400.0, 4400.0}};   // the "o" of "low"...
constexpr Vowel kU = {{400.0, 820.0, 2350.0, 3300.0, 4400.0}};   // ...closing towards "oo"
constexpr std::array<double, 5> kBandwidth = {80.0, 100.0, 140.0, 220.0, 300.0};

}  // namespace

Samples greeting(const VoiceProfile& voice) {
    const double s = voice.pace;
    const double p1 = voice.pitch;
    const double p2 = voice.pitch * 1.26;  // a major third up: the second "note"
    // Times in seconds for the male pace: h 0-0.07, e to 0.24, l 0.27-0.35, o from 0.42.
    const Contour pitch({{0.0, p1 * 0.98},
                         {0.24 * s, p1 * 1.04},
                         {0.33 * s, p1 * 1.12},
                         {0.42 * s, p2},
                         {0.56 * s, p2 * 0.97},
                         {0.8 * s, p1 * 0.9}});
    const Contour voicing({{0.04 * s, 0.0},
                           {0.1 * s, 1.0},
                           {0.23 * s, 0.95},
                           {0.31 * s, 0.28},
                           {0.42 * s, 1.0},
                           {0.58 * s, 0.9},
                           {0.8 * s, 0.0}});
    const Contour aspiration({{0.0, 0.0}, {0.03 * s, 0.9}, {0.08 * s, 0.6}, {0.12 * s, 0.0}});
    // Where the vocal tract is between e (0), l (1), o (2) and u (3).
    const Contour shape({{0.0, 0.0},
                         {0.21 * s, 0.0},
                         {0.29 * s, 1.0},
                         {0.34 * s, 1.0},
                         {0.44 * s, 2.0},
                         {0.56 * s, 2.0},
                         {0.76 * s, 3.0}});
    const Vowel* path[4] = {&kE, &kL, &kO, &kU};

    Rng rng(voice.seed);
    Phase glottis, vibrato;
    OnePoleLowpass drift(3.0);
    OnePoleLowpass breathTone(7000.0);
    OnePoleLowpass tilt(voice.softness);
    std::array<Resonator, 5> tract;
    double lips = 0.0;
    Biquad hiss = Biquad::highpass(3000.0, 0.7);
    const double length = 0.84 * s;
    const Samples dry = synth(length, [&](double t) {
        // Pitch: the contour, a slow vibrato and a little wandering, as in a real voice.
        const double wander = 1.0 + 0.12 * drift.process(rng.bipolar());
        const double f0 = pitch.at(t) * wander * (1.0 + 0.006 * dm::sinTurns(vibrato.advance(5.2)));
        const double phase = glottis.advance(f0);
        // The buzz: a band-limited saw, -6 dB per octave like the glottal pulse as radiated.
        const double raw = -sawWave(phase, f0 * kDt);
        // Softened above `softness`: a relaxed, friendly voice rather than a pressed buzz.
        const double buzz = 0.35 * raw + 0.65 * 3.0 * tilt.process(raw);
        // Breath noise puffs on the opening part of each glottal cycle.
        const double noise = breathTone.process(rng.bipolar());
        const double puff = phase < 0.5 ? 1.0 : 0.3;
        const double av = voicing.at(t);
        const double source =
            av * (buzz * (1.0 - voice.breathiness) + voice.breathiness * 1.5 * puff * noise) +
            0.6 * aspiration.at(t) * noise;
        const double where = std::clamp(shape.at(t), 0.0, 3.0);
        const int from = std::min(static_cast<int>(where), 2);
        const double mix = where - from;
        double y = source;
        for (size_t k = 0; k < tract.size(); ++k) {
            const double f =
                path[from]->freq[k] + (path[from + 1]->freq[k] - path[from]->freq[k]) * mix;
            tract[k].set(f * voice.formantScale, kBandwidth[k] * (0.5 + 0.5 * voice.formantScale));
            y = tract[k].process(y);
        }
        // Sound leaving the lips is the tract's output differentiated: +6 dB per octave,
        // which gives the voice its presence above the formants.
        const double radiated = y - lips;
        lips = y;
        // Air through the teeth and lips, which the resonators alone would filter away.
        const double air =
            hiss.process(noise) * (0.009 * av * voice.breathiness + 0.008 * aspiration.at(t));
        return radiated + air;
    });
    // A little of the shop around the voice.
    Samples out = withRoom(dry, 0.3, 0.6, 0.12, 0.1);
    fitTo(out, length + 0.06, 0.06);
    return out;
}

}  // namespace audiogen
