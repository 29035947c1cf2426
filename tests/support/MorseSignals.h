#pragma once
// Morse sound for the audio decoder's tests and benchmark: the program's own
// tones, white noise at a measured signal-to-noise ratio, the decoder run
// over samples, and how far a decoded text is from the one sent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morsesignals {

// Morse sound as the program makes it: its pieces for each symbol of the
// code text, at the given speed and overall (Farnsworth) speed, scaled by
// amplitude, as floats.
std::vector<float> OurTone(const std::string& keyed, int wpm, int overallWpm, double hertz, int rate,
                           double amplitude = 1.0);

// The Morse text the decoder reads from the samples, fed in blocks.
std::string Decode(const std::vector<float>& samples, int rate, std::size_t block = 4096);

// The power of a tone while it sounds, from its peak.
double TonePower(const std::vector<float>& samples);

// White Gaussian noise added at snrDb: the tone's power against the noise's
// power within 500 Hz (white noise spreads its power evenly up to half the
// sample rate, so the whole noise is rate / 2 / 500 times that). From a
// fixed seed, by Box-Muller, the same on every standard library.
void AddNoise(std::vector<float>& samples, int rate, double snrDb, std::uint32_t seed);

// Morse text split at blanks: the codes and the "/" between words.
std::vector<std::string> Words(const std::string& text);

// The fewest insertions, deletions and substitutions that turn a into b.
std::size_t EditDistance(const std::vector<std::string>& a, const std::vector<std::string>& b);

} // namespace morsesignals
