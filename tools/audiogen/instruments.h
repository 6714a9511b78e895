#pragma once
// Pitched instruments. Each renders one note: `freq` in Hz, held for `seconds`, at `velocity`
// (0..1), and returns the note with its natural release, starting at the note's onset.
#include <vector>

#include "tools/audiogen/dsp.h"

namespace audiogen {

// A struck bar or bell: a sum of decaying sine partials, optionally with a tremolo motor.
struct MalletTone {
    struct Partial {
        double ratio, amplitude, decay;
    };
    std::vector<Partial> partials;
    double release = 0.2;  // damping once the note is let go
    double tremoloHz = 0.0;
    double tremoloDepth = 0.0;
    double click = 0.05;  // mallet noise at the strike
};

MalletTone marimbaTone();
MalletTone vibraphoneTone();
MalletTone celestaTone();
MalletTone glockenspielTone();

Samples mallet(const MalletTone& tone, double freq, double seconds, double velocity, Rng& rng);
Samples electricPiano(double freq, double seconds, double velocity, Rng& rng);
Samples warmPad(double freq, double seconds, double velocity, Rng& rng);
Samples pluckedString(double freq, double seconds, double velocity, Rng& rng);
Samples synthBass(double freq, double seconds, double velocity, Rng& rng);
Samples uprightBass(double freq, double seconds, double velocity, Rng& rng);
Samples softBass(double freq, double seconds, double velocity, Rng& rng);
Samples chordStab(double freq, double seconds, double velocity, Rng& rng);
Samples brass(double freq, double seconds, double velocity, Rng& rng);

}  // namespace audiogen
