// Fuzzes the Morse encoder on arbitrary UTF-8 text, with both separators.
//
// Invariants: the output holds only dots, dashes and the separator; it has
// one separator per character (code point) and ends with one; each stretch
// before a separator is the code of that character when it is an ASCII
// letter or digit, both cases alike, and empty otherwise; so its length is
// the number of characters plus the code lengths of the letters and digits.

#include "FuzzSupport.h"
#include "MorseCode.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

// The table itself: 36 distinct codes of 1 to 5 dots and dashes.
const morse::MCTType& CheckedTable()
{
    static const morse::MCTType table = [] {
        morse::MCTType filled;
        morse::FillCodeTable(filled);
        std::set<std::string> distinct;
        for (const std::string& code : filled) {
            FUZZ_CHECK(!code.empty() && code.size() <= 5);
            FUZZ_CHECK(code.find_first_not_of(".-") == std::string::npos);
            distinct.insert(code);
        }
        FUZZ_CHECK(distinct.size() == morse::CodeCount);
        return filled;
    }();
    return table;
}

// The code of an ASCII letter or digit, found without CodePosition.
std::string_view CodeOf(const morse::MCTType& table, char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return table[c - U'0'];
    if (c >= U'A' && c <= U'Z')
        return table[10 + (c - U'A')];
    if (c >= U'a' && c <= U'z')
        return table[10 + (c - U'a')];
    return {};
}

void CheckEncoding(const morse::MCTType& table, const std::u32string& text, char separator)
{
    const std::string morseText = morse::TextToMorse(table, text, separator);

    std::size_t expectedLength = text.size();
    for (char32_t c : text)
        expectedLength += CodeOf(table, c).size();
    FUZZ_CHECK(morseText.size() == expectedLength);
    FUZZ_CHECK(morseText.find_first_not_of(std::string(".-") + separator) == std::string::npos);
    FUZZ_CHECK(text.empty() || morseText.back() == separator);

    std::size_t at = 0;
    for (char32_t c : text) {
        const std::string_view code = CodeOf(table, c);
        FUZZ_CHECK(morseText.compare(at, code.size(), code) == 0);
        at += code.size();
        FUZZ_CHECK(at < morseText.size() && morseText[at] == separator);
        ++at;
    }
    FUZZ_CHECK(at == morseText.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const morse::MCTType& table = CheckedTable();
    const std::u32string text = fuzzsupport::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckEncoding(table, text, ' ');
    CheckEncoding(table, text, '/');
    return 0;
}
