#pragma once
// Reading data files whole, byte for byte.

#include <string>

namespace platform {

// The largest file ReadFileBytes reads. Every data file of the programs is
// small; a larger one is refused instead of being loaded into memory.
constexpr long long MaxDataFileSize = 16 * 1024 * 1024;

// The whole content of a file, byte for byte. Throws FileOpenError when the
// file cannot be opened (missing, a directory, no access) and InOutError when
// reading fails or the file is larger than MaxDataFileSize.
std::string ReadFileBytes(const std::string& fileName);

} // namespace platform
