#pragma once
// Saving a file whole or not at all: the bytes go to a temporary file beside
// it, which then takes the file's name in one step, so that a failure never
// leaves a half-written file nor harms the one that was there.

#include "Errors.h"

#include <string>
#include <string_view>

namespace platform {

// A file could not be saved: the message names its full path and the reason.
class FileSaveError : public Error {
public:
    FileSaveError(const std::string& fileName, int errnum);
    FileSaveError(const std::string& fileName, const std::string& reason);
};

// Writes bytes to the file at path through a temporary file in the same
// folder, flushed to the disk before it replaces the file. Only a regular
// file is replaced. Throws FileSaveError when any step fails; the temporary
// file is removed then.
void SaveFile(const std::string& path, std::string_view bytes);

} // namespace platform
