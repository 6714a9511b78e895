#pragma once
// "Hel-lo": a two-syllable spoken greeting from a formant synthesizer. A glottal buzz and
// breath noise pass through four resonators that glide between the vowel shapes of
// h-e-l-o; the pitch steps up a major third on the second syllable and falls away, the
// friendly shopkeeper's "hel-LO".
#include <cstdint>

#include "tools/audiogen/dsp.h"

namespace audiogen {

struct VoiceProfile {
    double pitch;         // Hz, the first syllable
    double formantScale;  // vocal tract: 1 for the adult male table, larger is shorter
    double breathiness;   // 0..1, noise mixed into the buzz
    double pace;          // 1 normal, below 1 quicker
    double softness;      // Hz above which the buzz is rounded off
    std::uint64_t seed;
};

VoiceProfile maleShopkeeper();
VoiceProfile femaleShopkeeper();

Samples greeting(const VoiceProfile& voice);

}  // namespace audiogen
