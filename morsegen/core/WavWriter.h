#pragma once
// Writes 16-bit mono samples as a WAV file (RIFF, PCM), whole or not at all
// (platform::SaveFile), or to a stream such as standard output.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace morse {

// Throws platform::FileSaveError naming the file's full path and the
// reason; platform::FileReadOnlyError for a read-only file, which is kept.
void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);

// Writes the WAV file's bytes to standard output (out); throws
// platform::Error with the reason when they cannot all be written.
void WriteWavToStandardOutput(std::ostream& out, const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace morse
