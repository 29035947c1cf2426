#pragma once
// The three sounds of morsegen: a keyed 700 Hz sine at 20 words per minute
// (PARIS timing, one unit = 60 ms), with 5 ms raised-cosine edges so that no
// tone starts or stops with a click.
//   dot.wav        1 unit of tone, 1 unit of silence
//   dash.wav       3 units of tone, 1 unit of silence
//   silentdot.wav  2 units of silence
// The silence closing each dot and dash is the gap inside a letter; the
// separator's two units make it up to the three-unit gap between letters.
// 48000 Hz, the usual native rate of sound hardware, puts every duration on a
// whole number of samples (a unit is 2880 samples, an edge 240).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace wavgen {

constexpr int SampleRate = 48000;
constexpr double ToneHertz = 700.0;
constexpr int UnitMilliseconds = 60;
constexpr int EdgeMilliseconds = 5;
// Half of full scale: loud enough, with headroom for the output's own mixing.
constexpr double Amplitude = 0.5;

constexpr int SamplesPerMillisecond = SampleRate / 1000;
constexpr int UnitSamples = UnitMilliseconds * SamplesPerMillisecond;
constexpr int EdgeSamples = EdgeMilliseconds * SamplesPerMillisecond;

struct SoundFile {
    std::string_view Name;
    int ToneUnits;
    int SilenceUnits;
};

constexpr std::array<SoundFile, 3> SoundFiles = {{
    {"dot.wav", 1, 1},
    {"dash.wav", 3, 1},
    {"silentdot.wav", 0, 2},
}};

// Tone for the given number of units, then silence for the given number.
std::vector<std::int16_t> KeyedTone(int toneUnits, int silenceUnits);

// The complete bytes of a 16-bit mono PCM WAV file holding the samples.
std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples);

// A sample layout of a WAV file: any rate, 1 or 2 channels, unsigned 8-bit,
// signed 16- or 32-bit integer or 32-bit float samples.
struct WavLayout {
    int Rate = SampleRate;
    int Channels = 1;
    int Bits = 16;
    bool Float = false;
};

// A keyed tone as KeyedTone gives it, but at the layout's rate: the same
// durations in milliseconds, as values from -1 to 1.
std::vector<double> KeyedToneAt(int rate, int toneUnits, int silenceUnits);

// The complete bytes of a WAV file in the given layout; every channel holds
// the same signal, given as values from -1 to 1.
std::vector<std::uint8_t> WavFile(const WavLayout& layout, const std::vector<double>& signal);

} // namespace wavgen
