#include "tools/audiogen/drums.h"
#include "tools/audiogen/instruments.h"
#include "tools/audiogen/songs.h"

namespace audiogen {

// Eight bars at 128 bpm in G major: G | D | Em | C | G | D | C | D, the last D turning back to
// the top. A marimba hook over off-beat chord stabs and a bouncing octave bass.
Song gamePlaySong() {
    Song song;
    song.bpm = 128.0;
    song.beats = 32;
    song.reverbRoom = 0.55;
    song.reverbDamping = 0.55;
    song.reverbReturn = 1.4;
    song.echoBeats = 0.75;
    song.echoFeedback = 0.3;
    song.seed = 0x706c6179;

    struct Bar {
        int root;
        int triad[3];
    };
    const Bar bars[8] = {
        {43, {62, 67, 71}},  // G
        {38, {62, 66, 69}},  // D
        {40, {64, 67, 71}},  // Em
        {36, {64, 67, 72}},  // C
        {43, {62, 67, 71}},  // G
        {38, {62, 66, 69}},  // D
        {36, {64, 67, 72}},  // C
        {38, {62, 66, 69}},  // D
    };

    Track bass{"bass", synthBass};
    bass.gain = 0.75;
    bass.velocityJitter = 0.05;
    Track stabs{"stabs", chordStab};
    stabs.gain = 0.34;
    stabs.reverbSend = 0.35;
    stabs.timingJitter = 0.002;
    for (int b = 0; b < 8; ++b) {
        const Bar& bar = bars[b];
        const double at = 4.0 * b;
        // Root, root, octave, root... with the fifth on the way back.
        const int line[8] = {0, 0, 12, 0, 0, 7, 12, 0};
        const double vel[8] = {0.9, 0.55, 0.75, 0.55, 0.85, 0.55, 0.75, 0.6};
        for (int k = 0; k < 8; ++k)
            bass.notes.push_back({at + 0.5 * k, 0.4, bar.root + line[k], vel[k]});
        for (double off : {0.5, 1.5, 2.5, 3.5}) {
            for (int p : bar.triad)
                stabs.notes.push_back({at + off, 0.28, p, 0.7});
        }
    }

    const std::vector<Note> hook = {
        {0.0, 0.5, 71, 0.8},   {0.5, 0.5, 74, 0.7},   {1.0, 1.0, 79, 0.85},
        {2.0, 0.5, 78, 0.7},   {2.5, 0.5, 76, 0.7},   {3.0, 1.0, 74, 0.8},  // G
        {4.0, 0.5, 69, 0.75},  {4.5, 0.5, 74, 0.7},   {5.0, 1.0, 78, 0.85},
        {6.0, 0.5, 76, 0.7},   {6.5, 0.5, 74, 0.7},   {7.0, 1.0, 69, 0.75},  // D
        {8.0, 0.5, 71, 0.8},   {8.5, 0.5, 76, 0.7},   {9.0, 1.0, 79, 0.85},
        {10.0, 0.5, 78, 0.7},  {10.5, 0.5, 79, 0.7},  {11.0, 1.0, 83, 0.85},  // Em
        {12.0, 1.5, 81, 0.85}, {13.5, 0.5, 79, 0.7},  {14.0, 1.0, 76, 0.75},
        {15.0, 1.0, 74, 0.7},  // C
        {16.0, 0.5, 71, 0.8},  {16.5, 0.5, 74, 0.7},  {17.0, 1.0, 79, 0.85},
        {18.0, 0.5, 78, 0.7},  {18.5, 0.5, 76, 0.7},  {19.0, 1.0, 74, 0.8},  // G
        {20.0, 0.5, 69, 0.75}, {20.5, 0.5, 74, 0.7},  {21.0, 1.0, 78, 0.85},
        {22.0, 1.0, 81, 0.85}, {23.0, 1.0, 78, 0.75},  // D
        {24.0, 1.0, 79, 0.85}, {25.0, 0.5, 76, 0.7},  {25.5, 0.5, 72, 0.7},
        {26.0, 1.0, 76, 0.8},  {27.0, 0.5, 79, 0.75}, {27.5, 0.5, 76, 0.7},  // C
        {28.0, 1.5, 78, 0.85}, {29.5, 0.5, 76, 0.7},  {30.0, 1.0, 74, 0.8},
        {31.0, 1.0, 69, 0.75},  // D
    };
    Track lead{"marimba", [](double f, double s, double v, Rng& r) {
                   return mallet(marimbaTone(), f, s, v, r);
               }};
    lead.notes = hook;
    lead.gain = 0.5;
    lead.reverbSend = 0.3;
    lead.timingJitter = 0.002;
    lead.velocityJitter = 0.06;
    // A plucked string doubles the hook an octave down and echoes it on the dotted eighth.
    Track pluck{"pluck", pluckedString};
    for (Note n : hook) {
        n.pitch -= 12;
        n.velocity *= 0.7;
        pluck.notes.push_back(n);
    }
    pluck.gain = 0.4;
    pluck.reverbSend = 0.25;
    pluck.echoSend = 0.35;

    Track kick{"kick", drum(kickDrum)};
    kick.gain = 0.75;
    addPattern(kick.notes, 8, 4, {0.0, 1.0, 2.0, 3.0}, 0.5, 0, 0.9);
    Track clap{"clap", drum(handClap)};
    clap.gain = 0.85;
    clap.reverbSend = 0.3;
    addPattern(clap.notes, 8, 4, {1.0, 3.0}, 0.5, 0, 0.8);
    Track hats{"hats", drum(closedHat)};
    hats.gain = 0.8;
    hats.velocityJitter = 0.1;
    Track open{"open hat", drum(openHat)};
    open.gain = 0.45;
    for (int b = 0; b < 8; ++b) {
        for (int k = 0; k < 8; ++k) {
            const double at = 4.0 * b + 0.5 * k;
            if (k == 7 && b % 4 == 3) {
                open.notes.push_back({at, 0.5, 0, 0.7});  // lifts into the next four bars
            } else {
                hats.notes.push_back({at, 0.25, 0, k % 2 ? 0.8 : 0.35});
            }
        }
    }
    Track shake{"shaker", drum(shaker)};
    shake.gain = 0.25;
    shake.velocityJitter = 0.2;
    addPattern(shake.notes, 8, 4, {0.25, 0.75, 1.25, 1.75, 2.25, 2.75, 3.25, 3.75}, 0.25, 0, 0.6);

    song.tracks = {bass, stabs, lead, pluck, kick, clap, hats, open, shake};
    return song;
}

}  // namespace audiogen
