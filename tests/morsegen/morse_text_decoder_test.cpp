// Morse code written as text, read back into letters.
#include "LineEncoder.h"
#include "MorseCode.h"
#include "MorseTextDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes Morse code as text, feeds it to the decoder and compares both the letters and the list of
// unknown codes with what is expected. Decoding takes two steps on one decoder: Decode returns
// what it has read so far, and Finish returns what is still due at the end of the input. Both
// append to the same list of unknown codes, which the tests flatten into one string so that a
// mismatch prints readably. The round trip also runs the encoder, where Encode and Finish work as
// the same kind of pair.
struct Decoded {
    std::string Text;
    std::vector<morse::UnknownCode> Unknown;
};

Decoded DecodeWhole(std::string_view code)
{
    morse::MorseTextDecoder decoder;
    Decoded result;
    result.Text = decoder.Decode(code, result.Unknown);
    result.Text += decoder.Finish(result.Unknown);
    return result;
}

// One encoder does both calls, so what Finish adds belongs to the same text. The caller's list is
// only added to, never cleared here.
std::string EncodeWhole(std::string_view text, char separator, std::vector<morse::Unsendable>& unsendable)
{
    morse::LineEncoder encoder(separator, morse::Alphabet::Full);
    std::string code = encoder.Encode(text, unsendable);
    code += encoder.Finish(unsendable);
    return code;
}

// Gives code@line:column; for each entry, so an empty string means that nothing was unknown.
std::string Reported(const std::vector<morse::UnknownCode>& unknown)
{
    std::string all;
    for (const morse::UnknownCode& code : unknown)
        all += code.Code + "@" + std::to_string(code.Line) + ":" + std::to_string(code.Column) + ";";
    return all;
}

TEST(MorseTextDecoder, ReadsTheWaysCodeIsWritten)
{
    struct Case {
        const char* Name;
        const char* Code;
        const char* Text;
    };
    const Case cases[] = {
        {"our space separator", "... --- ...  . ", "SOS E"},
        {"our slash separator", ".../---/...//./", "SOS E"},
        {"a slash between spaced words", "... --- ... / . .", "SOS EE"},
        {"a bar between words", "...|---", "S O"},
        {"runs of blanks, tabs", "  ...   ---\t\t.  ", "S O E"},
        {"dots and dashes of typography", "\u00B7\u2212 \u2022_ \u00B7\u2013", "AAA"},
        {"lines stay lines", "...\r\n---\n\n.\n", "S\nO\n\nE\n"},
        {"signs, Polish letters, prosigns", ".-.-.- .-..- ...-.- -.-.-", ".Ł<SK><KA>"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Decoded decoded = DecodeWhole(c.Code);
        EXPECT_EQ(decoded.Text, c.Text);
        EXPECT_EQ(Reported(decoded.Unknown), "");
    }
}

TEST(MorseTextDecoder, MarksUnknownCodesOnceWhereTheyFirstStood)
{
    const Decoded decoded = DecodeWhole("........- .-\n.-.-.-.-.-.-.-.-.-.- x ........- ..x");
    EXPECT_EQ(decoded.Text, "?A\n????");
    EXPECT_EQ(Reported(decoded.Unknown), "........-@1:1;.-.-.-.-.-.-.-.-\u2026@2:1;x@2:22;..x@2:34;");
    EXPECT_EQ(morse::WarningLine(decoded.Unknown.front()),
              "wiersz 1, kolumna 1: kod \u201E........-\u201D nie oznacza żadnego znaku, zamiast niego \u201E?\u201D");
}

// Every character of the full alphabet encodes and decodes back to itself,
// or, where characters share a code, to the one the decoder prefers for it,
// which encodes to the same code.
TEST(MorseTextDecoder, ReadsBackEveryCharacterOfTheFullAlphabet)
{
    std::vector<std::string> characters;
    for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.,:?'-/()\"=+@!&;$_"))
        characters.emplace_back(1, c);
    for (const char* c : {"×",    "É",    "Ą",    "Ć",    "Ę",    "Ł",    "Ń",    "Ó",    "Ś",    "Ź",   "Ż",
                          "<AR>", "<SK>", "<BT>", "<KN>", "<AS>", "<VE>", "<SN>", "<HH>", "<CT>", "<KA>"})
        characters.emplace_back(c);
    for (char separator : {' ', '/'}) {
        for (const std::string& character : characters) {
            SCOPED_TRACE(character);
            std::vector<morse::Unsendable> unsendable;
            const std::string code = EncodeWhole(character, separator, unsendable);
            ASSERT_TRUE(unsendable.empty());
            const Decoded decoded = DecodeWhole(code);
            EXPECT_TRUE(decoded.Unknown.empty());
            // The encoder ends a character with the separator, so the last byte is cut off before
            // the code is looked up.
            EXPECT_EQ(decoded.Text, morse::CharacterOfCode(code.substr(0, code.size() - 1)));
            EXPECT_EQ(EncodeWhole(decoded.Text, separator, unsendable), code);
        }
    }
    EXPECT_EQ(DecodeWhole("--.. .- --..- ---. .-..- -.-.. / --. ..-.. ...-... .-.. .-.-").Text, "ZAŻÓŁĆ GĘŚLĄ");
}

TEST(MorseTextDecoder, DecodesATextFedByteByByteAsAWhole)
{
    // The middle dot takes two bytes and the minus sign three, so feeding single bytes splits them
    // between calls. The text ends in the first byte of an unfinished UTF-8 character, which joins
    // the x in one unknown code.
    const std::string code = "... --- ...  \u00B7\u2212 ........- \n.-.-.  x\xC5";
    const Decoded whole = DecodeWhole(code);
    morse::MorseTextDecoder decoder;
    Decoded pieces;
    for (char byte : code)
        pieces.Text += decoder.Decode(std::string_view(&byte, 1), pieces.Unknown);
    pieces.Text += decoder.Finish(pieces.Unknown);
    EXPECT_EQ(pieces.Text, whole.Text);
    EXPECT_EQ(Reported(pieces.Unknown), Reported(whole.Unknown));
    EXPECT_EQ(whole.Text, "SOS A?\n+ ?");
}

} // namespace
