#pragma once
// Gzip data made and unpacked with zlib in the tests, for the pattern files
// they write compressed and for their own reading of them.

#include <string>
#include <string_view>

// The bytes as one gzip member.
std::string Gzipped(std::string_view bytes);
// The bytes of gzip data, every member, unpacked whole; empty when the data
// is damaged.
std::string Gunzipped(std::string_view data);
