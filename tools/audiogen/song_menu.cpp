/*
 * Builds the score of a slow four-bar loop, mostly from one table of chords. A single pass over
 * the bars writes pad, bass and arpeggio from the same row, so they stay in harmony when a row
 * changes; the melody is a separate table and has to be matched by hand. Swing keeps its default
 * of 0.5, so beats play as written.
 */
#include "tools/audiogen/drums.h"
#include "tools/audiogen/instruments.h"
#include "tools/audiogen/songs.h"

namespace audiogen {

// Four bars at 72 bpm in F major: Fmaj9 | Dm9 | Bbmaj9 | C9sus4, each chord resolving by step
// into the next, the sus chord leading home to the top of the loop.
Song mainMenuSong() {
    Song song;
    song.bpm = 72.0;
    song.beats = 16;
    song.reverbRoom = 0.85;
    song.reverbDamping = 0.45;
    song.reverbReturn = 1.8;
    song.echoBeats = 0.75;
    song.echoFeedback = 0.3;
    song.seed = 0x6d656e75;

    struct Bar {
        int bass;
        int voicing[4];
    };
    // No voicing holds its own root, which is left to the bass: 41 is F, under A, C, E and G.
    const Bar bars[4] = {
        {41, {57, 60, 64, 67}},  // Fmaj9
        {38, {53, 57, 60, 64}},  // Dm9
        {34, {57, 60, 62, 65}},  // Bbmaj9
        {36, {55, 58, 62, 65}},  // C9sus4
    };

    Track pad{"pad", warmPad};
    pad.gain = 0.32;
    pad.reverbSend = 0.55;
    Track bass{"bass", softBass};
    bass.gain = 0.42;
    Track arp{"arpeggio", electricPiano};
    arp.gain = 0.5;
    arp.reverbSend = 0.45;
    arp.timingJitter = 0.004;
    arp.velocityJitter = 0.08;
    const double arpVelocity[8] = {0.55, 0.38, 0.45, 0.38, 0.5, 0.36, 0.44, 0.36};
    for (int b = 0; b < 4; ++b) {
        const Bar& bar = bars[b];
        const double at = 4.0 * b;
        // Each chord is held for the whole bar, so its release overlaps the next chord, and the
        // last one's wraps to the start.
        for (int p : bar.voicing)
            pad.notes.push_back({at, 4.0, p, 0.55});
        bass.notes.push_back({at, 3.6, bar.bass, 0.8});
        // Climbs from the root an octave above the bass and comes back down: bar 1 gives 53, 57,
        // 60, 64, 67, 64, 60, 57.
        const int tones[8] = {bar.bass + 12,  bar.voicing[0], bar.voicing[1], bar.voicing[2],
                              bar.voicing[3], bar.voicing[2], bar.voicing[1], bar.voicing[0]};
        // Notes last twice their spacing, so neighbours overlap; the one at 15.5 ends at 16.5,
        // over the seam.
        for (int k = 0; k < 8; ++k)
            arp.notes.push_back({at + 0.5 * k, 1.0, tones[k], arpVelocity[k]});
    }

    Track melody{"melody", [](double f, double s, double v, Rng& r) {
                     return mallet(celestaTone(), f, s, v, r);
                 }};
    melody.gain = 0.42;
    melody.reverbSend = 0.7;
    // The echo repeats after 0.75 beat, 0.625 s at this tempo; no other track here feeds it.
    melody.echoSend = 0.28;
    melody.timingJitter = 0.003;
    melody.notes = {
        {0.0, 1.0, 72, 0.62},  {1.0, 0.5, 69, 0.5},   {1.5, 0.5, 72, 0.52},
        {2.0, 1.5, 76, 0.62},  {3.5, 0.5, 74, 0.48},  // Fmaj9
        {4.0, 1.5, 72, 0.58},  {5.5, 0.5, 69, 0.48},  {6.0, 1.0, 74, 0.56},
        {7.0, 1.0, 72, 0.5},  // Dm9
        {8.0, 1.0, 74, 0.58},  {9.0, 1.0, 77, 0.62},  {10.0, 0.5, 76, 0.5},
        {10.5, 0.5, 74, 0.48}, {11.0, 1.0, 72, 0.54},                         // Bbmaj9
        {12.0, 1.5, 74, 0.58}, {13.5, 0.5, 72, 0.48}, {14.0, 2.0, 67, 0.52},  // C9sus4
    };

    // A barely-there shaker on the off-beats keeps the slow loop breathing.
    Track shake{"shaker", drum(shaker)};
    shake.gain = 0.22;
    shake.reverbSend = 0.3;
    shake.velocityJitter = 0.2;
    addPattern(shake.notes, 4, 4, {0.5, 1.5, 2.5, 3.5}, 0.25, 0, 0.6);

    song.tracks = {pad, bass, arp, melody, shake};
    return song;
}

}  // namespace audiogen
