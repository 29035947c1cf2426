#pragma once
// Writes 16-bit mono samples as a WAV file (RIFF, PCM). The file appears
// whole or not at all: it is written to a temporary file in the target's
// folder, flushed to the disk, and only then renamed to its name; on any
// failure the temporary file is removed and the target left as it was.

#include <cstdint>
#include <string>
#include <vector>

namespace morse {

// Throws platform::Error naming the file's full path and the reason.
void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace morse
