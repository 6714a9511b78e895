/*
 * Holds the table of clip recipes and turns one of them into finished audio and then into WAV
 * bytes. renderClip calls the recipe's function, cleans up the ends if the clip is an effect, and
 * converts the result to 16-bit samples at the peak level for its kind. encodeWav puts a header in
 * front of those samples, byte by byte, so the output is the same on each machine whatever its
 * byte order.
 */
#include "tools/audiogen/clips.h"

#include "tools/audiogen/effects.h"
#include "tools/audiogen/mix.h"
#include "tools/audiogen/songs.h"
#include "tools/audiogen/voice.h"

namespace audiogen {

namespace {

// A recipe holds a plain function without arguments, so songs and voices that need a parameter get
// a small wrapper like this one.
Samples mainMenu() {
    return renderSong(mainMenuSong());
}
Samples gamePlay() {
    return renderSong(gamePlaySong());
}
Samples inCafe() {
    return renderSong(inCafeSong());
}
Samples helloMale() {
    return greeting(maleShopkeeper());
}
Samples helloFemale() {
    return greeting(femaleShopkeeper());
}

// An effect ends when its sound has died away; leftover near-silence is cut and the cut
// faded, and a high-pass takes out any offset, so the clip neither clicks nor thumps.
Samples finishEffect(Samples s) {
    // Runs before the trim, because a constant offset would hold the tail above the floor and keep
    // it from being cut. The filter carries state, so samples go through in order.
    Biquad offset = Biquad::highpass(25.0, 0.7071);
    for (double& x : s)
        x = offset.process(x);
    // Measured against the clip's own peak, so loud and quiet effects are cut alike. With pure
    // silence the floor is 0 and the strict comparison below cuts nothing.
    const double floor = peakOf(s) * dm::dbToGain(-60.0);
    size_t end = s.size();
    while (end > 0 && std::abs(s[end - 1]) < floor)
        --end;
    s.resize(end);
    // Both fades are capped at the clip's length, so a very short or empty clip is not indexed out
    // of range.
    const size_t fadeIn = std::min(s.size(), static_cast<size_t>(toSamples(0.001)));
    const size_t fadeOut = std::min(s.size(), static_cast<size_t>(toSamples(0.012)));
    for (size_t i = 0; i < fadeIn; ++i)
        s[i] *= attackRamp(static_cast<double>(i), double(fadeIn));
    // Counts back from the last sample, so the ramp's start falls on the very end of the clip.
    for (size_t i = 0; i < fadeOut; ++i) {
        s[s.size() - 1 - i] *= attackRamp(static_cast<double>(i), double(fadeOut));
    }
    return s;
}

}  // namespace

const std::vector<ClipRecipe>& clipRecipes() {
    // Built on first use and constant afterwards, which keeps pointers from findRecipe valid.
    static const std::vector<ClipRecipe> recipes = {
        {"MainMenuClip", ClipKind::Music, "main-menu music loop, calm", mainMenu},
        {"GamePlayClip", ClipKind::Music, "gameplay music loop, upbeat", gamePlay},
        {"GenericButtonClip", ClipKind::Effect, "button click", buttonClick},
        {"LockedButton", ClipKind::Effect, "tap on a locked level", lockedKnock},
        {"LevelFailedClip", ClipKind::Effect, "level lost", failedTrombone},
        {"LevelSuccessClip", ClipKind::Effect, "level won", successFanfare},
        {"PurchaseError", ClipKind::Effect, "not enough cash", purchaseBuzz},
        {"AddCash", ClipKind::Effect, "cash change lands", cashRegister},
        {"InCafe", ClipKind::Music, "music inside the cafe, cosy jazz loop", inCafe},
        {"RewardedVideoWatched", ClipKind::Effect, "rewarded video completed", rewardSparkle},
        {"DoorOpenCLose", ClipKind::Effect, "a door opens or closes", doorCreakShut},
        {"HelloSirMale", ClipKind::Effect, "computer-shop greeting, male voice", helloMale},
        {"HelloSirFeMale", ClipKind::Effect, "pawn-shop greeting, female voice", helloFemale},
    };
    return recipes;
}

// The match is exact, including case: "DoorOpenCLose" is found, "DoorOpenClose" gives null.
const ClipRecipe* findRecipe(std::string_view name) {
    for (const ClipRecipe& r : clipRecipes()) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

Clip renderClip(const ClipRecipe& recipe) {
    Samples raw = recipe.render();
    const bool music = recipe.kind == ClipKind::Music;
    // Music skips this step, since trimming and fading its ends would be heard at the loop's seam.
    if (!music) raw = finishEffect(std::move(raw));
    return {std::string(recipe.name), recipe.kind, kRate,
            toPcm16(raw, music ? kMusicPeakDb : kEffectPeakDb)};
}

namespace {

// Low byte first, as WAV requires: 0x1234 is stored as 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// The array size admits just four letters and the terminator, which is not written; "fmt "
// therefore needs its space.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Clip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts the file without its first 8 bytes: 1000 samples make 2000 data bytes, so 2036 here
    // and 2044 in all.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);  // bytes per second
    put16(out, 2);         // bytes per frame
    put16(out, 16);        // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE, stored as FE FF.
    for (std::int16_t s : clip.samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace audiogen
