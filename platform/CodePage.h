#pragma once
// The data files and the user-visible texts of the original programs are in
// the Windows-1250 code page; the rest of the system works in UTF-8.

#include <string>
#include <string_view>

namespace platform {

// Decodes Windows-1250 bytes into UTF-8. Bytes that the code page leaves
// undefined become U+FFFD.
std::string Cp1250ToUtf8(std::string_view bytes);

} // namespace platform
