/*
 * Turns a score into one loop of samples and offers helpers for writing scores. Each track is
 * rendered into its own buffer, then added to a dry mix and two effect sends; the echo runs first
 * because part of its output feeds the reverb. The buffers all have the loop's length and notes
 * wrap round it, so their tails cross the seam.
 */
#include "tools/audiogen/song.h"

#include "tools/audiogen/mix.h"

namespace audiogen {

double secondsPerBeat(const Song& song) {
    return 60.0 / song.bpm;
}

long loopLength(const Song& song) {
    return toSamples(song.beats * secondsPerBeat(song));
}

// Whole beats stay put and each half of a beat is stretched or squeezed evenly: with swing 0.64,
// beat 1.5 moves to 1.64 and 1.75 to 1.82, while 0.5 changes nothing.
double swungBeat(double beat, double swing) {
    const double whole = std::floor(beat);
    const double f = beat - whole;
    const double moved = f < 0.5 ? f * 2.0 * swing : swing + (f - 0.5) * 2.0 * (1.0 - swing);
    return whole + moved;
}

Samples renderSong(const Song& song) {
    const long length = loopLength(song);
    const double spb = secondsPerBeat(song);
    const auto size = static_cast<size_t>(length);
    Samples dry(size, 0.0), reverbIn(size, 0.0), echoIn(size, 0.0);
    std::uint64_t trackSeed = song.seed;
    for (const Track& track : song.tracks) {
        // Each track has its own stream, so editing one track leaves the others' noise alone.
        Rng rng(trackSeed);
        // Seeds go by position in the list, so inserting or moving a track changes the noise of
        // those after it.
        trackSeed = trackSeed * 6364136223846793005ull + 1442695040888963407ull;
        Samples part(size, 0.0);
        for (const Note& note : track.notes) {
            const double startBeat = swungBeat(note.beat, song.swing);
            // Both ends are swung, so at 0.64 an eighth on the beat lasts 0.64 beat and the one
            // after it 0.36.
            const double endBeat = swungBeat(note.beat + note.length, song.swing);
            const double jitter = track.timingJitter * rng.bipolar();
            const double velocity =
                std::clamp(note.velocity * (1.0 + track.velocityJitter * rng.bipolar()), 0.0, 1.0);
            const double seconds = (endBeat - startBeat) * spb;
            const Samples sound = track.play(dm::midiHz(note.pitch), seconds, velocity, rng);
            // Jitter can put a note at beat 0 before the loop's start; wrapping moves that onset
            // to the end.
            addWrapped(part, toSamples(startBeat * spb + jitter), sound);
        }
        for (size_t i = 0; i < size; ++i) {
            // Gain comes before the sends, so turning a track down lowers its reverb and echo too.
            const double x = track.gain * part[i];
            dry[i] += x;
            reverbIn[i] += track.reverbSend * x;
            echoIn[i] += track.echoSend * x;
        }
    }
    Echo echo(song.echoBeats * spb, song.echoFeedback, 3000.0);
    const Samples echoed = processLoop(echoIn, echo);
    for (size_t i = 0; i < size; ++i)
        reverbIn[i] += 0.5 * echoed[i];
    Reverb room(song.reverbRoom, song.reverbDamping);
    const Samples wet = processLoop(reverbIn, room);
    Samples out(size);
    double mean = 0.0;
    for (size_t i = 0; i < size; ++i) {
        out[i] = dry[i] + echoed[i] + song.reverbReturn * wet[i];
        mean += out[i];
    }
    // Removing the mean keeps the loop free of offset without breaking the seam.
    mean /= static_cast<double>(size);
    for (double& x : out)
        x -= mean;
    return out;
}

Instrument drum(Samples (*hit)(double velocity, Rng& rng)) {
    return [hit](double, double, double v, Rng& r) { return hit(v, r); };
}

void addChord(std::vector<Note>& notes, double beat, double length,
              std::initializer_list<int> pitches, double velocity) {
    for (int p : pitches)
        notes.push_back({beat, length, p, velocity});
}

void addPattern(std::vector<Note>& notes, int bars, int perBar,
                std::initializer_list<double> beatsInBar, double length, int pitch,
                double velocity) {
    // Bars count from 0, so with perBar 4, bar 2 and b = 2.5 land on beat 10.5. Notes are
    // appended, so several calls can layer patterns.
    for (int bar = 0; bar < bars; ++bar) {
        for (double b : beatsInBar)
            notes.push_back({bar * perBar + b, length, pitch, velocity});
    }
}

}  // namespace audiogen
