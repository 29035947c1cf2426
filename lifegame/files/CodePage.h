#pragma once
// The data files and the user-visible texts of the original programs are in
// the Windows-1250 code page; the rest of the system works in UTF-8.

#include "Utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Decodes Windows-1250 bytes into UTF-8. Bytes that the code page leaves
// undefined become U+FFFD.
std::string Cp1250ToUtf8(std::string_view bytes);

// Whether well-formed UTF-8 text holds only characters that Windows-1250 can
// encode. Polish text written in Windows-1250 can form well-formed UTF-8 by
// chance ("KÓŁKO" is 4B D3 A3 4B 4F, which reads as "KӣKO"), but never text
// of that kind: the sequences its letters form decode to Latin Extended-B,
// IPA letters, Cyrillic, East Asian scripts or characters beyond the Basic
// Multilingual Plane, none of which the code page holds.
bool FitsCp1250(std::string_view utf8);

// UTF-8 bytes as they are, except that every malformed sequence becomes
// U+FFFD, one for each byte that starts no well-formed sequence.
std::string RepairUtf8(std::string_view bytes);

} // namespace platform
