// Fuzzes the Morse encoder on arbitrary UTF-8 text, with both separators and
// both alphabets, split into characters exactly as the window splits them.
//
// Invariants: the output holds only dots, dashes and the separator and ends
// with one; the characters found cover the composed text exactly, each of
// them non-empty; with the window's alphabet there is one separator per
// character, and each stretch before a separator is the code of that
// character when it is one ASCII letter or digit, both cases alike, and
// empty otherwise; a text of printable ASCII alone is one character per
// code point; the full alphabet gives no more separators than the window's
// (a prosign is several characters of the text) and only known codes, or
// letters run together where angle brackets may hold a prosign.
//
// The command line's encoder and the reader of written code give the same
// result whether the input comes whole or in two pieces split anywhere, and
// the reader gives only known characters, "?", blanks and line ends.

#include "FuzzSupport.h"
#include "LineEncoder.h"
#include "MorseCode.h"
#include "MorseTextDecoder.h"
#include "UserCharacters.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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

std::vector<std::string_view> Stretches(std::string_view morseText, char separator)
{
    std::vector<std::string_view> stretches;
    for (std::size_t start = 0; start < morseText.size();) {
        const std::size_t end = morseText.find(separator, start);
        FUZZ_CHECK(end != std::string_view::npos);
        stretches.push_back(morseText.substr(start, end - start));
        start = end + 1;
    }
    return stretches;
}

void CheckCharacters(const std::u32string& text, const std::vector<std::u32string>& characters)
{
    const QList<uint> composed = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()))
                                     .normalized(QString::NormalizationForm_C)
                                     .toUcs4();
    std::u32string joined;
    for (const std::u32string& character : characters) {
        FUZZ_CHECK(!character.empty());
        joined += character;
    }
    FUZZ_CHECK(joined == std::u32string(composed.begin(), composed.end()));
}

void CheckEncoding(const morse::MCTType& table, const std::u32string& text,
                   const std::vector<std::u32string>& characters, char separator)
{
    const std::string morseText = morse::TextToMorse(table, text, separator);
    FUZZ_CHECK(morseText.find_first_not_of(std::string(".-") + separator) == std::string::npos);
    FUZZ_CHECK(characters.empty() == morseText.empty());

    const std::vector<std::string_view> stretches = Stretches(morseText, separator);
    FUZZ_CHECK(stretches.size() == characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::u32string& character = characters[i];
        FUZZ_CHECK(stretches[i] == (character.size() == 1 ? CodeOf(table, character.front()) : std::string_view()));
    }

    // Printable ASCII never joins into one character: code point by code point.
    if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c >= 0x20 && c < 0x7F; })) {
        std::string expected;
        for (char32_t c : text)
            expected += std::string(CodeOf(table, c)) + separator;
        FUZZ_CHECK(morseText == expected);
    }
}

const std::set<std::string_view>& FullCodes(const morse::MCTType& table)
{
    static const std::set<std::string_view> codes = [&table] {
        std::set<std::string_view> all(table.begin(), table.end());
        for (char32_t c : std::u32string_view(U".,:?'-/()\"=+@×Éé!&;$_ĄąĆćĘęŁłŃńÓóŚśŹźŻż")) {
            const std::string_view code = morse::ExtraCode(std::u32string(1, c));
            FUZZ_CHECK(!code.empty());
            all.insert(code);
        }
        for (const morse::Prosign& prosign : morse::Prosigns)
            all.insert(prosign.Code);
        return all;
    }();
    return codes;
}

void CheckFullAlphabet(const morse::MCTType& table, const std::u32string& text,
                       const std::vector<std::u32string>& characters, char separator)
{
    const std::string morseText = morse::TextToMorse(table, text, separator, morse::Alphabet::Full);
    FUZZ_CHECK(morseText.find_first_not_of(std::string(".-") + separator) == std::string::npos);
    const std::vector<std::string_view> stretches = Stretches(morseText, separator);
    FUZZ_CHECK(stretches.size() <= characters.size());
    FUZZ_CHECK(stretches.empty() == characters.empty());
    // Letters and digits in angle brackets run together into one code of
    // any length; every other stretch is one character's code.
    const bool mayHoldProsigns = text.find(U'<') != std::u32string::npos && text.find(U'>') != std::u32string::npos;
    for (std::string_view stretch : stretches)
        FUZZ_CHECK(stretch.empty() || mayHoldProsigns || FullCodes(table).contains(stretch));
}

// The result of feeding the pieces one after the other, then finishing.
// (The calls are sequenced: the order of the operands of + is not.)
template <typename Coder, typename Problems>
std::string Fed(Coder& coder, const std::vector<std::string_view>& pieces, Problems& problems)
{
    std::string result;
    for (std::string_view piece : pieces) {
        if constexpr (std::is_same_v<Coder, morse::LineEncoder>)
            result += coder.Encode(piece, problems);
        else
            result += coder.Decode(piece, problems);
    }
    result += coder.Finish(problems);
    return result;
}

void CheckStreaming(std::string_view input)
{
    const std::size_t split = input.empty() ? 0 : static_cast<unsigned char>(input.front()) % (input.size() + 1);

    // Split after a line end the encoder gives the same: the characters a
    // reader sees never span one.
    const std::size_t lineEnd = input.find('\n', split);
    if (lineEnd != std::string_view::npos) {
        morse::LineEncoder whole(' ', morse::Alphabet::Full);
        morse::LineEncoder pieces(' ', morse::Alphabet::Full);
        std::vector<morse::Unsendable> wholeWarnings;
        std::vector<morse::Unsendable> pieceWarnings;
        const std::string all = Fed(whole, {input}, wholeWarnings);
        const std::string fed = Fed(pieces, {input.substr(0, lineEnd + 1), input.substr(lineEnd + 1)}, pieceWarnings);
        FUZZ_CHECK(all == fed);
        FUZZ_CHECK(all.find_first_not_of(".- \n") == std::string::npos);
        FUZZ_CHECK(wholeWarnings.size() == pieceWarnings.size());
    }

    morse::MorseTextDecoder whole;
    morse::MorseTextDecoder pieces;
    std::vector<morse::UnknownCode> wholeUnknown;
    std::vector<morse::UnknownCode> pieceUnknown;
    const std::string all = Fed(whole, {input}, wholeUnknown);
    const std::string fed = Fed(pieces, {input.substr(0, split), input.substr(split)}, pieceUnknown);
    FUZZ_CHECK(all == fed);
    FUZZ_CHECK(wholeUnknown.size() == pieceUnknown.size());
    for (const morse::UnknownCode& code : wholeUnknown)
        FUZZ_CHECK(!code.Code.empty() && code.Line >= 1 && code.Column >= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const morse::MCTType& table = CheckedTable();
    const std::u32string text = fuzzsupport::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::u32string> characters =
        morse::UserCharacters(QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())));
    CheckCharacters(text, characters);
    for (char separator : {' ', '/'}) {
        CheckEncoding(table, text, characters, separator);
        CheckFullAlphabet(table, text, characters, separator);
    }
    CheckStreaming(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
