#pragma once
// The failures that the programs report to the user. Each carries a complete,
// clear Polish message; the application's error handler shows it as it stands.

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file could not be opened: the message names its full path and the reason,
// then any other places where the file was looked for in vain.
class FileOpenError : public Error {
public:
    FileOpenError(const std::string& fileName, int errnum, const std::vector<std::string>& alsoTried = {});
};

// A file was opened but could not be read, or what it holds is not valid.
class InOutError : public Error {
public:
    InOutError(const std::string& fileName, const std::string& reason);
};

// An item that a list does not have was asked for.
class ListIndexError : public Error {
public:
    using Error::Error;
};

// The system's reason for an errno value, in Polish.
std::string SystemReason(int errnum);

} // namespace platform
