#pragma once
// Turns the bytes of a WAV file into the samples the sound output plays:
// 16-bit signed mono at SoundSampleRate. Nothing here touches a device, so a
// file is decoded whole before any of it is queued, and the decoding can be
// checked without sound hardware.

#include "Sound.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using SoundSamples = std::vector<std::int16_t>;

// Decodes a WAV file held in memory: any format SDL reads (PCM of 8, 16, 24
// or 32 bits, float, A-law, mu-law, ADPCM), any rate and channel count. The
// channels are mixed down and the rate converted, so the result holds
// round(frames * SoundSampleRate / rate) samples: every frame of the file,
// its last ones included. A file cut short is refused, not played in part (a
// damaged dash could sound like a dot). On failure reason says why, in SDL's
// words, and samples is left empty.
bool DecodeWav(std::string_view bytes, SoundSamples& samples, std::string& reason);

// The stand-in for the system's default sound, played instead of a file
// that is missing or cannot be decoded: a short 880 Hz beep.
SoundSamples DefaultTone();

} // namespace platform
