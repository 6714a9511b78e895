// The committed clips in assets/audio are what the game plays: they must be valid files, come
// byte for byte from their recipes, and have the levels, lengths and shapes their uses need.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/audio/audio_clip.h"
#include "tests/audiogen/signal.h"
#include "tools/audiogen/clips.h"

namespace audiogen {
// Test names and failure messages show the clip's name rather than the recipe's bytes.
void PrintTo(const ClipRecipe& recipe, std::ostream* os) {
    *os << recipe.name;
}
}  // namespace audiogen

namespace {

namespace fs = std::filesystem;
using audiogen::ClipKind;
using audiogen::ClipRecipe;
using cliptest::Wav;

// Has to pick the same folder as the rest of the build: CAFE_ASSETS wins when set, and the source
// tree is the fallback.
std::string clipFolder() {
    const char* assets = std::getenv("CAFE_ASSETS");
    return std::string(assets ? assets : CAFE_SOURCE_DIR "/assets") + "/audio";
}

std::string clipPath(std::string_view name) {
    return clipFolder() + "/" + std::string(name) + ".wav";
}

// A file that is absent or malformed records a non-fatal failure and comes back as an empty Wav.
// Callers that measure samples therefore assert that there are some before going on.
Wav loadCommitted(std::string_view name) {
    std::string error;
    auto wav = cliptest::parseWav(cliptest::readFile(clipPath(name)), error);
    if (!wav) ADD_FAILURE() << clipPath(name) << ": " << error;
    return wav.value_or(Wav{});
}

TEST(AudioClips, RegistryHasTheGamesThirteenClipsByTheirExactNames) {
    // Order matters here as well as spelling, because the loop below compares the two lists index
    // by index.
    const std::vector<std::pair<std::string, ClipKind>> expected = {
        {"MainMenuClip", ClipKind::Music},
        {"GamePlayClip", ClipKind::Music},
        {"GenericButtonClip", ClipKind::Effect},
        {"LockedButton", ClipKind::Effect},
        {"LevelFailedClip", ClipKind::Effect},
        {"LevelSuccessClip", ClipKind::Effect},
        {"PurchaseError", ClipKind::Effect},
        {"AddCash", ClipKind::Effect},
        {"InCafe", ClipKind::Music},
        {"RewardedVideoWatched", ClipKind::Effect},
        {"DoorOpenCLose", ClipKind::Effect},
        {"HelloSirMale", ClipKind::Effect},
        {"HelloSirFeMale", ClipKind::Effect},
    };
    const auto& recipes = audiogen::clipRecipes();
    ASSERT_EQ(recipes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recipes[i].name, expected[i].first);
        EXPECT_EQ(recipes[i].kind, expected[i].second) << expected[i].first;
        // Comparing addresses proves that the lookup returns the registry's own entry, not a copy
        // or another recipe with an equal name.
        EXPECT_EQ(audiogen::findRecipe(expected[i].first), &recipes[i]);
    }
    EXPECT_EQ(audiogen::findRecipe("mainmenuclip"), nullptr);  // names are case-sensitive
}

// Checks both directions: each .wav file must have a recipe, and each recipe must have a file.
// Files with other extensions are ignored and do not count towards the size.
TEST(AudioClips, FolderHoldsOnlyGeneratedClipsWithinTheSizeBudget) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(clipFolder())) {
        if (entry.path().extension() != ".wav") continue;
        const std::string stem = entry.path().stem().string();
        EXPECT_NE(audiogen::findRecipe(stem), nullptr)
            << entry.path() << " has no recipe in tools/audiogen, so nothing can regenerate it";
        total += entry.file_size();
    }
    for (const ClipRecipe& r : audiogen::clipRecipes()) {
        EXPECT_TRUE(fs::exists(clipPath(r.name))) << clipPath(r.name) << " is missing";
    }
    // Mono 16-bit sound at 44100 Hz takes 88200 bytes a second, so 6 MiB (6291456 bytes) leaves
    // room for about 71 seconds over all clips together.
    EXPECT_LT(total, 6u * 1024 * 1024) << "the clips ship with the game: keep them small";
}

// Runs each TEST_P below once per recipe in the registry, so a newly registered clip is held to
// the same rules without further test code.
class EveryClip : public ::testing::TestWithParam<ClipRecipe> {};

TEST_P(EveryClip, CommittedFileIsMonoSixteenBitPcmWave) {
    std::string error;
    const auto wav = cliptest::parseWav(cliptest::readFile(clipPath(GetParam().name)), error);
    ASSERT_TRUE(wav) << clipPath(GetParam().name) << ": " << error;
    EXPECT_EQ(wav->format, 1);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bitsPerSample, 16);
    EXPECT_TRUE(wav->sampleRate == 44100 || wav->sampleRate == 22050) << wav->sampleRate;
    EXPECT_FALSE(wav->samples.empty());
}

// Decodes the file with two separate parsers, the engine's and the one in cliptest, and requires
// identical samples. A mistake in one of them shows up as a difference.
TEST_P(EveryClip, GamesOwnLoaderReadsItAsWritten) {
    const auto bytes = cliptest::readFile(clipPath(GetParam().name));
    std::string error;
    const auto clip = engine::decodeWav(std::string(bytes.begin(), bytes.end()), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_EQ(clip->samples(), loadCommitted(GetParam().name).samples);
}

TEST_P(EveryClip, RecipeReproducesTheCommittedFileByteForByte) {
    const audiogen::Clip first = audiogen::renderClip(GetParam());
    // The second rendering separates two causes of failure: if the renderings differ from each
    // other, the recipe code is unstable; if they agree but the file differs, the committed clip
    // is out of date.
    const audiogen::Clip again = audiogen::renderClip(GetParam());
    ASSERT_EQ(first.samples, again.samples) << "rendering is not deterministic";
    const auto bytes = audiogen::encodeWav(first);
    const auto committed = cliptest::readFile(clipPath(GetParam().name));
    // Finds the first differing byte for the message. When one file is merely a shorter copy of
    // the other, this ends at the shorter length.
    size_t at = 0;
    while (at < bytes.size() && at < committed.size() && bytes[at] == committed[at])
        ++at;
    EXPECT_TRUE(bytes == committed)
        << clipPath(GetParam().name) << " differs from its recipe at byte " << at << " ("
        << committed.size() << " bytes committed, " << bytes.size()
        << " rendered); regenerate with `ninja -C build audioclips` and commit both";
}

TEST_P(EveryClip, LengthAndLevelSuitItsUse) {
    const Wav wav = loadCommitted(GetParam().name);
    ASSERT_FALSE(wav.samples.empty());
    const bool music = GetParam().kind == ClipKind::Music;
    if (music) {
        EXPECT_GE(wav.seconds(), 8.0);
        EXPECT_LE(wav.seconds(), 20.0);
    } else {
        EXPECT_GE(wav.seconds(), 0.1);
        EXPECT_LE(wav.seconds(), 2.0);
    }
    // Effects peak near -3 dBFS; music sits lower, near -9, so effects carry over it.
    const double target = music ? audiogen::kMusicPeakDb : audiogen::kEffectPeakDb;
    EXPECT_NEAR(cliptest::peakDb(wav.samples), target, 0.5);
    EXPECT_EQ(cliptest::longestFullScaleRun(wav.samples), 0u);
    // The peak alone says little about loudness, so the average level is bounded too. With an
    // effect peaking near -3 dBFS, the limits of -26 and -10 keep its RMS roughly 7 to 23 dB below
    // the peak; for music near -9 the gap is roughly 6 to 19 dB.
    const double rms = cliptest::rmsDb(wav.samples);
    EXPECT_GT(rms, music ? -28.0 : -26.0) << "too quiet for its peak: a lone spike?";
    EXPECT_LT(rms, music ? -15.0 : -10.0) << "too dense: it would sound louder than the rest";
    // The mean is a fraction of full scale, so 0.001 is about 33 sample steps.
    EXPECT_LT(std::abs(cliptest::meanOf(wav.samples)), 0.001) << "DC offset";
}

TEST_P(EveryClip, JoinsWithoutAClick) {
    const Wav wav = loadCommitted(GetParam().name);
    // loopSeam reads two samples at each end and takes its limits from the steps in between, so it
    // needs a clip of some length to give a meaningful answer.
    ASSERT_GT(wav.samples.size(), 100u);
    const auto& s = wav.samples;
    if (GetParam().kind == ClipKind::Effect) {
        // A one-shot starts and ends at rest, whatever plays before or after it.
        EXPECT_LE(std::abs(s.front()), 64);
        // 64 of 32768 is about -54 dBFS, small enough that the step to or from silence is
        // negligible. The loop test below does not apply to a clip that is played once.
        EXPECT_LE(std::abs(s.back()), 64);
        return;
    }
    // A loop's end must run into its start like any two neighbouring samples inside it.
    const cliptest::Seam seam = cliptest::loopSeam(s);
    EXPECT_LE(seam.jump, seam.jumpLimit);
    EXPECT_LE(seam.bend, seam.bendLimit);
}

// Tests the measuring tool itself, so that a pass in JoinsWithoutAClick means something. One
// period is 200 samples at amplitude 8000, which makes the steepest ordinary step about 251.
TEST(AudioClips, SeamMeasureTellsAWholeLoopFromACutOne) {
    // A tone with a little noise on it, as a loop of whole periods and cut mid-period.
    const auto tone = [](double periods) {
        std::vector<std::int16_t> s(static_cast<size_t>(periods * 200.0));
        std::uint32_t noise = 1;
        for (size_t i = 0; i < s.size(); ++i) {
            // A linear congruential generator with a fixed seed, relying on unsigned wrap-around,
            // gives the same noise on every run. Its top 24 bits are scaled to lie between -30 and
            // 30.
            noise = noise * 1664525u + 1013904223u;
            const double hiss = 60.0 * (double(noise >> 8) / double(1u << 24) - 0.5);
            s[i] = static_cast<std::int16_t>(
                std::lround(8000.0 * std::sin(2.0 * M_PI * double(i) / 200.0) + hiss));
        }
        return s;
    };
    EXPECT_TRUE(cliptest::loopSeam(tone(100.0)).smooth());
    // Cut 0.37 into a period, the tone stops near 5800 and restarts at 0, a jump far beyond the
    // ordinary step.
    EXPECT_FALSE(cliptest::loopSeam(tone(100.37)).smooth());
    // Cut at half a period, the tone ends close to zero, so the jump is about one ordinary step
    // and looks harmless. The slope, however, turns from about -251 to +251, and only the bend of
    // about 500 gives the cut away.
    EXPECT_FALSE(cliptest::loopSeam(tone(100.5)).smooth());
}

// The generator names each case after its clip. GoogleTest needs these names to be unique and made
// of letters, digits and underscores, so clip names must keep to that.
INSTANTIATE_TEST_SUITE_P(Clips, EveryClip, ::testing::ValuesIn(audiogen::clipRecipes()),
                         [](const auto& info) { return std::string(info.param.name); });

// Spectral balance per octave, compared in dB: two clips made from the same recipe, or one
// merely re-levelled, measure near 0 apart.
double profileDistance(const std::vector<double>& a, const std::vector<double>& b) {
    // Root mean square of the differences between bands. The two profiles must have equally many
    // bands. If one band of nine differs by 9 dB and the rest agree, the result is sqrt(81 / 9) =
    // 3.
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Levels below -60 dB count as -60. Otherwise a band that is empty in one clip and merely
        // inaudible in the other would dominate the sum.
        const double d = std::max(a[i], -60.0) - std::max(b[i], -60.0);
        sum += d * d;
    }
    return std::sqrt(sum / double(a.size()));
}

TEST(AudioClips, EveryClipSoundsDifferentFromEveryOther) {
    std::map<std::string, std::vector<double>> profiles;
    std::map<std::string, double> lengths;
    for (const ClipRecipe& r : audiogen::clipRecipes()) {
        const Wav wav = loadCommitted(r.name);
        ASSERT_FALSE(wav.samples.empty());
        profiles[std::string(r.name)] = cliptest::bandProfile(wav.samples, wav.sampleRate);
        lengths[std::string(r.name)] = wav.seconds();
    }
    for (auto a = profiles.begin(); a != profiles.end(); ++a) {
        // Starting after a compares each pair once and never a clip with itself.
        for (auto b = std::next(a); b != profiles.end(); ++b) {
            const double spectral = profileDistance(a->second, b->second);
            const double lengthRatio = std::max(lengths[a->first], lengths[b->first]) /
                                       std::min(lengths[a->first], lengths[b->first]);
            // Either difference is enough: clips with a similar spectrum pass if one is more than
            // half as long again as the other.
            EXPECT_TRUE(spectral > 3.0 || lengthRatio > 1.5)
                << a->first << " and " << b->first << " are too alike: " << spectral
                << " dB apart per octave, lengths within " << lengthRatio;
        }
    }
}

// The shopkeepers say "hel-LO": two syllables, the second a step higher, in a man's and a
// woman's voice.
TEST(AudioClips, GreetingsAreTwoRisingSyllablesInTheirOwnVoice) {
    struct Voice {
        const char* clip;
        double low, high;  // plausible speaking pitch, Hz
    };
    double firstPitch[2] = {0.0, 0.0};
    const Voice voices[2] = {{"HelloSirMale", 85.0, 165.0}, {"HelloSirFeMale", 170.0, 300.0}};
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(voices[v].clip);
        const Wav wav = loadCommitted(voices[v].clip);
        ASSERT_FALSE(wav.samples.empty());
        const auto syllables =
            cliptest::bursts(cliptest::envelopeDb(wav.samples, wav.sampleRate), 6.0);
        // Fatal on a mismatch, because the loop below reads exactly two entries.
        ASSERT_EQ(syllables.size(), 2u);
        double pitch[2];
        for (int k = 0; k < 2; ++k) {
            // Envelope frames last 10 ms, so the frame index times a hundredth of the sample rate
            // is the sample where that frame starts: frame 20 at 44100 Hz is sample 8820.
            // Measuring at the loudest point keeps the window on the voiced part.
            const size_t centre = syllables[size_t(k)].loudestFrame * size_t(wav.sampleRate / 100);
            pitch[k] = cliptest::pitchAt(wav.samples, wav.sampleRate, centre);
            // pitchAt returns 0 when it finds no clear period, so an unvoiced syllable fails here.
            EXPECT_GE(pitch[k], voices[v].low) << "syllable " << k + 1;
            EXPECT_LE(pitch[k], voices[v].high) << "syllable " << k + 1;
        }
        // Two notes: the second clearly higher, by about a third (not an octave slip).
        EXPECT_GT(pitch[1] / pitch[0], 1.1);
        EXPECT_LT(pitch[1] / pitch[0], 1.5);
        firstPitch[v] = pitch[0];
    }
    // The two pitch ranges nearly touch, so 165 Hz and 170 Hz would pass the checks above. The
    // ratio demands a real gap: 120 and 200 Hz give 1.67 and pass.
    EXPECT_GT(firstPitch[1] / firstPitch[0], 1.5) << "the two voices must not sound alike";
}

}  // namespace
