#pragma once
// Writes 16-bit mono samples as a WAV file (RIFF, PCM), whole or not at all
// (platform::SaveFile).

#include <cstdint>
#include <string>
#include <vector>

namespace morse {

// Throws platform::FileSaveError naming the file's full path and the reason.
void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace morse
