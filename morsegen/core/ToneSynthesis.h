#pragma once
// The sound pieces of Morse code made in the program: a sine tone with
// raised-cosine edges (no click where it starts or stops), then silence, as
// 16-bit mono samples.
//
// Each edge is centred on its keying instant: a tone rises over ToneEdgeSeconds,
// reaching half its level when the key goes down, and falls the same way,
// at half its level when the key goes up. So every tone and every gap lasts
// exactly its units between the half-level points, at every speed, and each
// piece starts half an edge before its key goes down.

#include "MorseTiming.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morse {

using ToneSamples = std::vector<std::int16_t>;

// The length of each edge of a tone.
constexpr double ToneEdgeSeconds = 0.005;

// A piece of totalCount samples at sampleRate: a tone at hertz keyed for
// keyedCount samples (between the half-level points of its edges; none for
// 0), starting half an edge into the piece, then silence. The gap after the
// tone, up to where the next piece's key goes down, is totalCount -
// keyedCount. Half of full scale.
ToneSamples KeyedTone(double hertz, std::size_t keyedCount, std::size_t totalCount, int sampleRate);

// The four pieces, in the order of SoundPiece, at these times. Every tone
// and every gap between tones, whichever pieces it spans, lies within half
// a sample of its exact length.
std::array<ToneSamples, 4> SynthesizePieces(const KeyingTimes& times, double hertz, int sampleRate);

} // namespace morse
