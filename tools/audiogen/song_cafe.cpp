/*
 * Builds the score of a swung eight-bar loop as data; the tracks only hold instrument functions,
 * which renderSong calls later. Chords, bass and melody are tables in beats, while the drums
 * repeat one-bar patterns. Off-beats are written straight, at .5, and swing moves them at render
 * time. The bass and the melody both end on notes that lead back into beat 0.
 */
#include <utility>

#include "tools/audiogen/drums.h"
#include "tools/audiogen/instruments.h"
#include "tools/audiogen/songs.h"

namespace audiogen {

// Eight swung bars at 105 bpm in F: Fmaj9 | D7b9 | Gm9 | C13 | Am9 | D13 | Gm9 C13 | Fmaj9 C13,
// a I-VI-ii-V turnaround. Rootless Rhodes voicings move by step; the walking bass approaches
// every chord by a half step or a scale step.
Song inCafeSong() {
    Song song;
    song.bpm = 105.0;
    song.beats = 32;
    // At 105 bpm a beat lasts 0.571 s, so an off-beat eighth falls 0.366 s after the beat instead
    // of 0.286 s.
    song.swing = 0.64;
    song.reverbRoom = 0.6;
    song.reverbDamping = 0.6;
    song.reverbReturn = 1.5;
    song.seed = 0x63616665;

    // The bass supplies each missing root on the beat where the chord changes. Gm9 to C13 only
    // moves 53 to 52 and holds the other three notes.
    const int fmaj9[4] = {52, 55, 57, 60}, d7b9[4] = {54, 57, 60, 63}, gm9[4] = {53, 57, 58, 62},
              c13[4] = {52, 57, 58, 62}, am9[4] = {55, 59, 60, 64}, d13[4] = {54, 59, 60, 64};
    struct Hit {
        double beat, length;
        // Points at one of the arrays above and carries no length, so each array must hold the
        // four notes that the loop below reads.
        const int* chord;
        double velocity;
    };
    const std::vector<Hit> comping = {
        {0.0, 1.2, fmaj9, 0.55},  {1.5, 1.0, fmaj9, 0.45},                          // bar 1
        {4.0, 1.0, d7b9, 0.55},   {5.5, 0.5, d7b9, 0.42},  {7.0, 0.6, d7b9, 0.38},  // bar 2
        {8.0, 1.2, gm9, 0.55},    {9.5, 1.0, gm9, 0.45},                            // bar 3
        {12.0, 1.5, c13, 0.55},   {14.5, 1.0, c13, 0.45},                           // bar 4
        {16.0, 1.2, am9, 0.55},   {17.5, 1.0, am9, 0.45},                           // bar 5
        {20.0, 1.0, d13, 0.55},   {21.5, 0.5, d13, 0.42},  {23.0, 0.6, d13, 0.38},  // bar 6
        {24.0, 1.5, gm9, 0.55},   {26.0, 1.5, c13, 0.5},                            // bar 7
        {28.0, 1.5, fmaj9, 0.55}, {30.5, 1.0, c13, 0.45},                           // bar 8
    };
    Track rhodes{"rhodes", electricPiano};
    rhodes.gain = 0.4;
    rhodes.reverbSend = 0.35;
    rhodes.timingJitter = 0.006;
    rhodes.velocityJitter = 0.08;
    for (const Hit& h : comping) {
        for (int k = 0; k < 4; ++k)
            rhodes.notes.push_back({h.beat, h.length, h.chord[k], h.velocity});
    }

    // One note per beat, with the index as the beat. The fourth note of a bar leads into the next
    // root: 49 to 50 into bar 2, and the last 40 to 41 across the seam.
    const int walk[32] = {41, 45, 48, 49, 50, 48, 45, 42, 43, 46, 50, 47, 48, 46, 43, 46,
                          45, 48, 52, 51, 50, 45, 42, 44, 43, 46, 48, 43, 41, 45, 48, 40};
    Track bass{"walking bass", uprightBass};
    bass.gain = 0.75;
    bass.timingJitter = 0.004;
    bass.velocityJitter = 0.1;
    // Swing stretches the 0.92 to 0.942 beat, which leaves about 33 ms between held notes; the
    // first beat of each bar is louder.
    for (int k = 0; k < 32; ++k)
        bass.notes.push_back({double(k), 0.92, walk[k], k % 4 == 0 ? 0.85 : 0.72});

    Track vibes{"vibraphone", [](double f, double s, double v, Rng& r) {
                    return mallet(vibraphoneTone(), f, s, v, r);
                }};
    vibes.gain = 0.36;
    vibes.reverbSend = 0.5;
    vibes.timingJitter = 0.006;
    vibes.velocityJitter = 0.08;
    // Each note starts where the one before ends, filling all 32 beats; the final 71 rises a half
    // step to the 72 at beat 0.
    vibes.notes = {
        {0.0, 0.5, 72, 0.6},   {0.5, 0.5, 74, 0.5},  {1.0, 1.5, 76, 0.65},  {2.5, 0.5, 72, 0.5},
        {3.0, 1.0, 69, 0.55},  // Fmaj9
        {4.0, 1.0, 69, 0.55},  {5.0, 0.5, 66, 0.5},  {5.5, 0.5, 69, 0.5},   {6.0, 1.0, 72, 0.6},
        {7.0, 1.0, 75, 0.6},  // D7b9
        {8.0, 1.5, 74, 0.65},  {9.5, 0.5, 70, 0.5},  {10.0, 1.0, 67, 0.55}, {11.0, 0.5, 69, 0.5},
        {11.5, 0.5, 70, 0.5},  // Gm9
        {12.0, 0.5, 72, 0.55}, {12.5, 0.5, 76, 0.5}, {13.0, 1.0, 79, 0.65}, {14.0, 0.5, 77, 0.5},
        {14.5, 0.5, 76, 0.5},  {15.0, 0.5, 74, 0.5}, {15.5, 0.5, 73, 0.5},  // C13
        {16.0, 1.5, 72, 0.65}, {17.5, 0.5, 76, 0.5}, {18.0, 1.0, 79, 0.6},  {19.0, 0.5, 76, 0.5},
        {19.5, 0.5, 72, 0.5},  // Am9
        {20.0, 1.0, 69, 0.55}, {21.0, 0.5, 72, 0.5}, {21.5, 0.5, 74, 0.5},  {22.0, 1.5, 78, 0.65},
        {23.5, 0.5, 77, 0.5},  // D13
        {24.0, 1.0, 74, 0.6},  {25.0, 0.5, 70, 0.5}, {25.5, 0.5, 67, 0.5},  {26.0, 1.0, 76, 0.6},
        {27.0, 1.0, 70, 0.55},  // Gm9 C13
        {28.0, 2.0, 69, 0.6},  {30.0, 0.5, 67, 0.5}, {30.5, 0.5, 69, 0.5},  {31.0, 0.5, 70, 0.5},
        {31.5, 0.5, 71, 0.5},  // Fmaj9 C13, walking up into the top
    };

    // Ride "ding, ding-a ding, ding-a", the hi-hat foot and brushes on two and four.
    Track ride{"ride", drum(rideCymbal)};
    ride.gain = 0.32;
    ride.reverbSend = 0.25;
    ride.velocityJitter = 0.1;
    ride.timingJitter = 0.003;
    for (int b = 0; b < 8; ++b) {
        const double at = 4.0 * b;
        for (auto [beat, vel] :
             {std::pair{0.0, 0.55}, {1.0, 0.7}, {1.5, 0.4}, {2.0, 0.55}, {3.0, 0.7}, {3.5, 0.4}}) {
            ride.notes.push_back({at + beat, 0.5, 0, vel});
        }
    }
    Track foot{"hat foot", drum(hatFoot)};
    foot.gain = 0.5;
    addPattern(foot.notes, 8, 4, {1.0, 3.0}, 0.25, 0, 0.6);
    Track taps{"brush taps", drum(brushTap)};
    taps.gain = 0.6;
    taps.reverbSend = 0.3;
    taps.velocityJitter = 0.15;
    addPattern(taps.notes, 8, 4, {1.0, 3.0}, 0.25, 0, 0.6);
    addPattern(taps.notes, 8, 4, {2.5}, 0.25, 0, 0.25);  // a ghost on the swung "and"
    // Not built with drum(), because a swish needs its held time: 1.9 beats from beat 0 swing to
    // 1.928, about 1.1 s.
    Track swish{"brush swish",
                [](double, double s, double v, Rng& r) { return brushSwish(s, v, r); }};
    swish.gain = 0.14;
    addPattern(swish.notes, 8, 4, {0.0, 2.0}, 1.9, 0, 0.6);
    Track kick{"feathered kick", drum(kickDrum)};
    kick.gain = 0.4;
    addPattern(kick.notes, 8, 4, {0.0, 2.0}, 0.5, 0, 0.4);

    // The tracks are copied here, so changes to them must come before this line. Their order picks
    // each one's random stream, so adding a new track last leaves the others' noise as it was.
    song.tracks = {rhodes, bass, vibes, ride, foot, taps, swish, kick};
    return song;
}

}  // namespace audiogen
