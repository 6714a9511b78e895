#pragma once
// A music loop written as a score: tracks of notes in beats, rendered so the loop is exactly
// its phrase long and plays on seamlessly when it comes round.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/audiogen/dsp.h"

namespace audiogen {

struct Note {
    double beat;    // onset, from the start of the loop
    double length;  // in beats
    int pitch;      // MIDI note number (60 = middle C); ignored by drums
    double velocity;
};

// Renders one note: frequency in Hz, held seconds, velocity 0..1.
using Instrument = std::function<Samples(double freq, double seconds, double velocity, Rng&)>;

struct Track {
    std::string name;
    Instrument play;
    std::vector<Note> notes;
    double gain = 1.0;
    double reverbSend = 0.0;
    double echoSend = 0.0;
    double timingJitter = 0.0;    // seconds, a hand's unevenness
    double velocityJitter = 0.0;  // fraction of the velocity
};

struct Song {
    double bpm = 120.0;
    int beats = 32;      // the whole phrase; the loop is exactly this long
    double swing = 0.5;  // where the off-beat eighth falls: 0.5 straight, 2/3 triplet swing
    std::vector<Track> tracks;
    double reverbRoom = 0.7;
    double reverbDamping = 0.5;
    double reverbReturn = 1.0;
    double echoBeats = 0.75;
    double echoFeedback = 0.35;
    std::uint64_t seed = 1;
};

double secondsPerBeat(const Song& song);
long loopLength(const Song& song);  // in samples

// Beat position after swing.
double swungBeat(double beat, double swing);

Samples renderSong(const Song& song);

// Score-writing helpers.
// A drum as a track's instrument: it plays every note as one hit at the note's velocity.
Instrument drum(Samples (*hit)(double velocity, Rng& rng));
void addChord(std::vector<Note>& notes, double beat, double length,
              std::initializer_list<int> pitches, double velocity);
// The same hit at each of the given beats of every bar (`bars` bars of `perBar` beats).
void addPattern(std::vector<Note>& notes, int bars, int perBar,
                std::initializer_list<double> beatsInBar, double length, int pitch,
                double velocity);

}  // namespace audiogen
