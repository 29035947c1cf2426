#pragma once
// Morse code read from a sound file.

#include <functional>
#include <string>
#include <string_view>

namespace morse {

// Decodes the Morse code in a sound file read through libsndfile (WAV, FLAC,
// Ogg/Vorbis, Opus, MP3 where the library has them; any rate from 2 kHz to
// 384 kHz, any number of channels, mixed to one), in blocks, so that memory
// stays flat whatever the file's length; "-" reads standard input. Calls
// onCode with Morse text as it is recognised: '.'/'-', ' ' between
// characters, " / " between words, "\n" at the end. Throws platform::Error
// naming the file and the reason when it cannot be opened or read, is not a
// sound file, or holds no keyed tone at all (silence, noise, a steady
// carrier): a file without Morse is a failure, not an empty text.
void DecodeSoundFile(const std::string& path, const std::function<void(std::string_view morseText)>& onCode);

} // namespace morse
