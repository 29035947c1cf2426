#pragma once
// Well-formed UTF-8, byte by byte: for readers that take text as it comes
// (a piece of a line, a key typed at a terminal) and must tell a character
// cut short from one that is not UTF-8 at all.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Appends a code point (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// How many bytes the sequence that starts with lead takes (1 to 4), or 0
// for a byte that cannot start one (a continuation byte, C0, C1, F5 to FF).
std::size_t Utf8LeadLength(unsigned char lead);

// The length of the well-formed UTF-8 sequence at the start of bytes (1 to
// 4), or 0 when it does not start with one: a stray continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF or a sequence cut
// short.
std::size_t Utf8SequenceLength(std::string_view bytes);

// Whether bytes are well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes);

// How many bytes at the end of bytes begin a sequence that more bytes could
// still complete; 0 when the last character is whole (or not UTF-8).
std::size_t Utf8IncompleteTail(std::string_view bytes);

} // namespace platform
