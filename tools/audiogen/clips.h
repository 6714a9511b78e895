#pragma once
// The game's clip registry as recipes: every clip the game plays, by the exact name the game
// looks it up with, and how to make it. Rendering is deterministic: a recipe always gives the
// same samples, so the committed files can be checked against their recipes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/audiogen/dsp.h"

namespace audiogen {

enum class ClipKind { Music, Effect };

// Music sits well under the effects so clicks and cash stay audible over it.
inline constexpr double kMusicPeakDb = -9.0;
inline constexpr double kEffectPeakDb = -3.0;

struct ClipRecipe {
    std::string_view name;  // file name without ".wav"
    ClipKind kind;
    std::string_view description;
    Samples (*render)();
};

// All thirteen, in the registry's declared order.
const std::vector<ClipRecipe>& clipRecipes();
const ClipRecipe* findRecipe(std::string_view name);

struct Clip {
    std::string name;
    ClipKind kind;
    int sampleRate;
    std::vector<std::int16_t> samples;  // mono
    double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

Clip renderClip(const ClipRecipe& recipe);

// The WAV file of a clip: RIFF/WAVE, PCM, 16-bit, mono.
std::vector<std::uint8_t> encodeWav(const Clip& clip);

}  // namespace audiogen
