#include "CodePage.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace platform {

namespace {

constexpr char32_t Undefined = 0xFFFD;

// Code points of the bytes 0x80 to 0xFF; the lower half is ASCII.
// clang-format off
constexpr char32_t UpperHalf[128] = {
    // 0x80
    0x20AC, Undefined, 0x201A, Undefined, 0x201E, 0x2026, 0x2020, 0x2021,
    Undefined, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    // 0x90
    Undefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    Undefined, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    // 0xA0
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    // 0xB0
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    // 0xC0
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    // 0xD0
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    // 0xE0
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    // 0xF0
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
// clang-format on

// The code point of one well-formed sequence of two or three bytes.
char32_t DecodeSequence(std::string_view sequence)
{
    const auto lead = static_cast<std::uint8_t>(sequence[0]);
    char32_t code = sequence.size() == 2 ? lead & 0x1Fu : lead & 0x0Fu;
    for (std::size_t i = 1; i < sequence.size(); ++i)
        code = code << 6 | (static_cast<std::uint8_t>(sequence[i]) & 0x3Fu);
    return code;
}

// Whether a code point above ASCII is one of the code page's characters.
bool InUpperHalf(char32_t code)
{
    return code != Undefined && std::find(std::begin(UpperHalf), std::end(UpperHalf), code) != std::end(UpperHalf);
}

} // namespace

std::string Cp1250ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80)
            out += c;
        else
            AppendUtf8(out, UpperHalf[byte - 0x80]);
    }
    return out;
}

bool FitsCp1250(std::string_view utf8)
{
    while (!utf8.empty()) {
        const std::size_t length = Utf8SequenceLength(utf8);
        if (length == 0)
            return false;
        // Every code point of the upper half lies below U+10000.
        if (length > 3)
            return false;
        if (length > 1 && !InUpperHalf(DecodeSequence(utf8.substr(0, length))))
            return false;
        utf8.remove_prefix(length);
    }
    return true;
}

std::string RepairUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceLength(bytes);
        if (length == 0) {
            AppendUtf8(out, Undefined);
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return out;
}

} // namespace platform
