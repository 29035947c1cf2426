#pragma once
// Sound playback: one WAV file at a time, synchronously.

#include <string>

namespace platform {

// Plays the WAV file and returns when it has finished playing.
void PlaySound(const std::string& fileName);

} // namespace platform
