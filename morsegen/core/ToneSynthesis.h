#pragma once
// The sound pieces of Morse code made in the program: a sine tone with
// raised-cosine edges (no click where it starts or stops), then silence, as
// 16-bit mono samples.

#include "MorseTiming.h"

#include <array>
#include <cstdint>
#include <vector>

namespace morse {

using ToneSamples = std::vector<std::int16_t>;

// The length of each edge of a tone.
constexpr double ToneEdgeSeconds = 0.005;

// A tone of toneSeconds at hertz, its edges included, followed by silence
// up to totalSeconds, at sampleRate samples a second (half of full scale).
ToneSamples KeyedTone(double hertz, double toneSeconds, double totalSeconds, int sampleRate);

// The four pieces, in the order of SoundPiece, at these times.
std::array<ToneSamples, 4> SynthesizePieces(const KeyingTimes& times, double hertz, int sampleRate);

} // namespace morse
