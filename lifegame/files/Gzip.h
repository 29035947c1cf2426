#pragma once
// Gzip-compressed pattern files (".rle.gz" and the like), inflated whole in
// memory with zlib before a pattern reader reads them.

#include <cstddef>
#include <string>
#include <string_view>

// Whether the bytes start as gzip data does (1F 8B), whatever the name.
bool IsGzip(std::string_view bytes);

// The bytes of the gzip data, one member or several in a row, inflated.
// Throws platform::InOutError naming the file when the data is damaged or
// cut short, or when it would inflate to more than limit bytes: a small file
// that inflates to gigabytes is refused before it fills the memory.
std::string InflateGzip(std::string_view compressed, const std::string& path, std::size_t limit);
