#pragma once
// The one sample format the sound output plays, and every file is decoded
// to: 16-bit signed mono at SoundSampleRate.

#include <cstdint>
#include <vector>

namespace platform {

// The rate the output is opened at; our own sound files are made at this rate
// so that they are played without resampling.
constexpr int SoundSampleRate = 48000;

using SoundSamples = std::vector<std::int16_t>;

} // namespace platform
