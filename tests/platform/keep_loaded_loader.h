#pragma once

#include <cstddef>

// Opens the library at path, calls its Keep(bytes) and closes the library;
// false when any of that fails.
extern "C" bool OpenKeepAndClose(const char* path, std::size_t bytes);
