#pragma once
// Mixing notes into clips, and the room effects shared by the recipes.
#include <array>
#include <vector>

#include "tools/audiogen/dsp.h"

namespace audiogen {

// Adds `src` at `start`, growing `dst` when the sound runs past its end.
void addAt(Samples& dst, long start, const Samples& src, double gain = 1.0);

// Adds `src` into a loop: whatever runs past the end goes on from the start, so a note held
// over the seam sounds on when the loop comes round.
void addWrapped(Samples& loop, long start, const Samples& src, double gain = 1.0);

// Runs a stateful effect over a loop as if the loop had been playing forever: the first pass
// only warms the effect up, so its state at the start equals its state at the end.
template <class Effect>
Samples processLoop(const Samples& loop, Effect& effect) {
    for (double x : loop)
        effect.process(x);
    Samples out(loop.size());
    for (size_t i = 0; i < loop.size(); ++i)
        out[i] = effect.process(loop[i]);
    return out;
}

// A mono Schroeder-Moorer room: eight damped combs in parallel, then four allpasses.
class Reverb {
  public:
    Reverb(double roomSize, double damping);
    double process(double x);

  private:
    struct Comb {
        std::vector<double> line;
        size_t at = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> line;
        size_t at = 0;
    };
    std::array<Comb, 8> combs_;
    std::array<Allpass, 4> allpasses_;
    double feedback_;
    double damping_;
};

// An echo whose repeats darken as they fade.
class Echo {
  public:
    Echo(double seconds, double feedback, double tone);
    double process(double x);

  private:
    std::vector<double> line_;
    size_t at_ = 0;
    double feedback_;
    OnePoleLowpass tone_;
};

// A one-shot sound in a room: the dry sound plus `wet` of its reverb, `tail` seconds longer.
Samples withRoom(const Samples& dry, double room, double damping, double wet, double tail);

// Cuts a sound to at most `seconds`, fading smoothly over the last `fade` seconds kept.
void fitTo(Samples& s, double seconds, double fade);

// Scales to the given peak in dBFS and rounds to 16-bit samples. A silent signal stays silent.
std::vector<std::int16_t> toPcm16(const Samples& s, double peakDb);

// Peak of |s|.
double peakOf(const Samples& s);

}  // namespace audiogen
