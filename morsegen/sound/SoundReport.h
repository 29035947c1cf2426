#pragma once
// The one line the sound output writes on standard error when something goes
// wrong with a file or a device.

#include <iostream>
#include <string>

namespace platform {

// Writes one whole line at once, so that lines from several sources never mix.
inline void ReportSoundLine(const std::string& line) { std::cerr << (line + '\n') << std::flush; }

} // namespace platform
