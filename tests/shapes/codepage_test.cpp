#include "CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

struct Decoding {
    const char* Cp1250;
    const char* Utf8;
};

// The Polish letters, some punctuation the original texts use, the bytes
// the code page leaves undefined, and ASCII passing through unchanged.
const Decoding Decodings[] = {
    {"\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF", "ĄĆĘŁŃÓŚŹŻ"},
    {"\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", "ąćęłńóśźż"},
    {"\x80\x84\x94\x96\x97\xA0\xD7\xFF", "€„”–—\u00A0×˙"},
    {"\x8A\x8D\x8E\x9A\x9D\x9E\xC8\xE8\xF8\xF9", "ŠŤŽšťžČčřů"},
    {"\x81\x83\x88\x90\x98", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"Glider_1 *.$\x7F", "Glider_1 *.$\x7F"},
    {"", ""},
};

TEST(CodePage, DecodesWindows1250ToUtf8)
{
    for (const Decoding& d : Decodings)
        EXPECT_EQ(platform::Cp1250ToUtf8(d.Cp1250), d.Utf8) << d.Utf8;
}

TEST(CodePage, KeepsNulBytes)
{
    using namespace std::string_literals;
    EXPECT_EQ(platform::Cp1250ToUtf8("a\0\xB3"s), "a\0ł"s);
}

struct Utf8Case {
    std::string Bytes;
    bool Valid;
    std::string Repaired;
};

TEST(CodePage, TellsWellFormedUtf8AndRepairsTheRest)
{
    using namespace std::string_literals;
    const Utf8Case cases[] = {
        {"ASCII only", true, "ASCII only"},
        {"Łódź ∑ 😀", true, "Łódź ∑ 😀"},
        {"a\0b"s, true, "a\0b"s},
        {"\xB3\xF3"
         "dka",
         false,
         "\uFFFD\uFFFD"
         "dka"},                   // Windows-1250 "łódka"
        {"\xC5", false, "\uFFFD"}, // cut short
        {"\xC5"
         "a",
         false,
         "\uFFFD"
         "a"},
        {"\x80", false, "\uFFFD"},                               // a stray continuation byte
        {"\xC0\xAF", false, "\uFFFD\uFFFD"},                     // overlong "/"
        {"\xE0\x80\xAF", false, "\uFFFD\uFFFD\uFFFD"},           // overlong, three bytes
        {"\xED\xA0\x80", false, "\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", false, "\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false, "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(platform::IsValidUtf8(c.Bytes), c.Valid) << testing::PrintToString(c.Bytes);
        EXPECT_EQ(platform::RepairUtf8(c.Bytes), c.Repaired) << testing::PrintToString(c.Bytes);
    }
}

// Text the code page can hold, and text it cannot: what decides whether a
// well-formed UTF-8 catalogue is read as UTF-8.
TEST(CodePage, TellsTextThatWindows1250CanHold)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"ASCII only", true},
        {"Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ", true},
        {"€„”–—\u00A0×˙ŠŤŽšťžČčřů", true}, // the rest of the upper half
        {"K\u04E3KO", false},              // "KÓŁKO" in Windows-1250, read as UTF-8
        {"\u0180", false},                 // Ć followed by a continuation
        {"\u671C", false},                 // ć and two more
        {"\U0004FCCC", false},             // ń and three more
        {"\uFFFD", false},                 // what undefined bytes decode to
        {"a\xC5", false},                  // not UTF-8 at all
    };
    for (const auto& [text, fits] : cases)
        EXPECT_EQ(platform::FitsCp1250(text), fits) << testing::PrintToString(text);
}

} // namespace
