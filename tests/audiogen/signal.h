#pragma once
// Reading WAV files and measuring what a listener would notice, for the clip tests. The
// reader is written from the file format, independently of the generator's writer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cliptest {

struct Wav {
    int format = 0;  // 1 = PCM
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0.0; }
};

// Parses RIFF/WAVE bytes, any chunk order, and accepts only 16-bit PCM. On failure, says why.
std::optional<Wav> parseWav(const std::vector<std::uint8_t>& bytes, std::string& error);

std::vector<std::uint8_t> readFile(const std::string& path);

// Levels in dB relative to full scale (32768).
double peakDb(const std::vector<std::int16_t>& s);
double rmsDb(const std::vector<std::int16_t>& s);
double meanOf(const std::vector<std::int16_t>& s);  // in full-scale units
// Longest run of samples at the very edge of the 16-bit range: the mark of clipping.
size_t longestFullScaleRun(const std::vector<std::int16_t>& s);

// How the end of a loop joins its start, against the clip's own sample-to-sample changes.
struct Seam {
    double jump;       // |s[0] - s[n-1]|
    double bend;       // |(s[1] - s[0]) - (s[n-1] - s[n-2])|: the slopes either side
    double jumpLimit;  // 99.9th percentile of |s[i] - s[i-1]| inside the clip
    double bendLimit;  // the same for the change of slope
    bool smooth() const { return jump <= jumpLimit && bend <= bendLimit; }
};
Seam loopSeam(const std::vector<std::int16_t>& s);

// Energy in octave-wide bands from 62.5 Hz to 16 kHz, in dB relative to the loudest band.
std::vector<double> bandProfile(const std::vector<std::int16_t>& s, int sampleRate);

// RMS per 10 ms, in dB.
std::vector<double> envelopeDb(const std::vector<std::int16_t>& s, int sampleRate);

// Syllable-like bursts: rises of at least `swingDb` out of a dip of at least `swingDb`.
struct Burst {
    size_t loudestFrame;  // index into the 10 ms envelope
};
std::vector<Burst> bursts(const std::vector<double>& envelope, double swingDb);

// Fundamental frequency around `centre` (a sample index) by autocorrelation, 60-500 Hz;
// 0 when nothing periodic is found.
double pitchAt(const std::vector<std::int16_t>& s, int sampleRate, size_t centre);

}  // namespace cliptest
