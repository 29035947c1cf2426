#pragma once
// Turns the bytes of a sound file into the samples the sound output plays:
// 16-bit signed mono at SoundSampleRate. Nothing here touches a device, so a
// file is decoded whole before any of it is queued, and the decoding can be
// checked without sound hardware.

#include "SoundFormat.h"

#include <chrono>
#include <string>
#include <string_view>

namespace platform {

// What a sound file may declare. Outside these rates no recording is made,
// and one symbol's sound lasts well under the longest: a file beyond either
// is refused before anything is converted, so that a few bytes declaring a
// rate of 2 Hz cannot make gigabytes of samples.
constexpr int MinWavRate = 8000;
constexpr int MaxWavRate = 192000;
constexpr std::chrono::seconds MaxWavDuration{10};

// Reads a WAV file from the data files: its RIFF chunk, whose length its
// header gives (whatever follows the chunk is not read, so trailing bytes
// cost nothing); without a RIFF header or a length, the whole file. Throws
// platform::Error when the file cannot be read.
std::string ReadWavFile(const std::string& path);

// Decodes a sound file held in memory through libsndfile: WAV of any sample
// format it reads (PCM of 8 to 32 bits, float, A-law, mu-law, ADPCM), AIFF,
// AU, FLAC and Ogg (Vorbis, Opus), any rate and channel count; other
// containers (MP3 among them) are refused. The file is read in blocks: nothing is allocated for
// what its header claims, only for what it holds, up to the longest sound.
// The channels are mixed down and the rate converted, so the result holds
// round(frames * SoundSampleRate / rate) samples: every frame of the file,
// its last ones included. A file cut short (its data chunk, or its frames,
// fewer than the header says) is refused, not played in part (a damaged dash
// could sound like a dot), and so is one whose rate lies outside
// MinWavRate..MaxWavRate or that lasts longer than MaxWavDuration. On failure
// reason says why (in libsndfile's words after a Polish beginning where the
// library refused it), never empty, and samples is left empty.
bool DecodeWav(std::string_view bytes, SoundSamples& samples, std::string& reason);

// The stand-in for the system's default sound, played instead of a file
// that is missing or cannot be decoded: a short 880 Hz beep.
SoundSamples DefaultTone();

// Silence as long as the separator's file we ship (two units at 20 words a
// minute, 120 ms), played instead of a file of silence that cannot be.
SoundSamples StandInSilence();

} // namespace platform
