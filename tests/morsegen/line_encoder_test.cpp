// The command line's encoder: the full alphabet's additions, what it skips
// and how it reports it, and that a text fed in pieces encodes as a whole.
#include "LineEncoder.h"
#include "UserCharacters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Code joins what Encode returned with what Finish added, and Warnings holds the skipped
// characters of both calls in the order they were reported.
struct Encoded {
    std::string Code;
    std::vector<morse::Unsendable> Warnings;
};

// Each call builds its own encoder, so lines and columns count from 1 and a character already
// warned about in an earlier text is reported again.
Encoded EncodeWhole(std::string_view text, morse::Alphabet alphabet = morse::Alphabet::Full, char separator = ' ')
{
    morse::LineEncoder encoder(separator, alphabet);
    Encoded result;
    result.Code = encoder.Encode(text, result.Warnings);
    // Finish has to come last: it settles what Encode still holds back at the end of the text,
    // such as the opened prosign in "<AR", which then gives its letters and a warning for the
    // bracket.
    result.Code += encoder.Finish(result.Warnings);
    return result;
}

// Flattens the warnings to "shown@line:column;" each, so that one string comparison checks their
// number, order and positions together; no warnings give an empty string.
std::string Warned(const std::vector<morse::Unsendable>& warnings)
{
    std::string all;
    for (const morse::Unsendable& warning : warnings)
        all += warning.Shown + "@" + std::to_string(warning.Line) + ":" + std::to_string(warning.Column) + ";";
    return all;
}

TEST(FullAlphabet, SendsTheSignsOfTheItuAndArrlListsAndAnyProsign)
{
    struct Case {
        const char* Text;
        const char* Code;
    };
    // A blank adds a separator of its own after the one that ends the previous code, hence the two
    // spaces between the codes of "É é".
    const Case cases[] = {
        {"É é", "..-..  ..-.. "},
        {"2×3", "..--- -..- ...-- "},
        {"!&;$_", "-.-.-- .-... -.-.-. ...-..- ..--.- "},
        {"<CT><KA>", "-.-.- -.-.- "},
        {"<SN><VE>", "...-. ...-. "},
        {"<AR><sk><Bt>", ".-.-. ...-.- -...- "},
        // Any letters or digits between the brackets run together.
        {"<SOS> <73>", "...---...  --......-- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const Encoded encoded = EncodeWhole(c.Text);
        EXPECT_EQ(encoded.Code, c.Code);
        EXPECT_EQ(Warned(encoded.Warnings), "");
        // The window's encoder, given the full alphabet, agrees (its own
        // separator after each blank as well).
        morse::MCTType table;
        morse::FillCodeTable(table);
        EXPECT_EQ(morse::Utf8TextToMorse(table, c.Text, ' ', morse::Alphabet::Full), c.Code);
    }
}

TEST(LineEncoder, SkipsWhatItCannotSendAndNamesEachCharacterOnceWhereItFirstStood)
{
    struct Case {
        const char* Name;
        std::string Text;
        morse::Alphabet CodeAlphabet;
        const char* Code;
        const char* Warnings;
    };
    // Columns count characters, not bytes: in "Cześć" the ć is column 5 although its first byte is
    // the sixth. In the text with stray bytes, \xC3 is refused because "(" cannot continue it, yet
    // "(" itself is still sent, and the second \xFF adds no warning.
    const Case cases[] = {
        {"a sign between letters is no gap", "A#B", morse::Alphabet::Full, ".- -... ", "#@1:2;"},
        {"a space is the gap", "A B", morse::Alphabet::Full, ".-  -... ", ""},
        {"Polish letters outside the window's set", "Cześć", morse::Alphabet::Itu, "-.-. --.. . ", "ś@1:4;ć@1:5;"},
        {"Polish letters in the full set", "Cześć", morse::Alphabet::Full, "-.-. --.. . ...-... -.-.. ", ""},
        {"each character once, lines counted", "#a#\nb #", morse::Alphabet::Full, ".- \n-...  ", "#@1:1;"},
        {"bytes that are not UTF-8",
         "A\xFF"
         "B\xC3(\xFF",
         morse::Alphabet::Full, ".- -... -.--. ", "\\xFF@1:2;\\xC3@1:4;"},
        {"a decomposed letter is the composed one", "s\u0301", morse::Alphabet::Full, "...-... ", ""},
        {"a combining mark makes a letter without a code", "x\u0302y", morse::Alphabet::Full, "-.-- ", "x\u0302@1:1;"},
        {"a lone mark is shown on a dotted circle", "\u0301A", morse::Alphabet::Full, ".- ", "\u25CC\u0301@1:1;"},
        {"a control character by its number", std::string("E\aE"), morse::Alphabet::Full, ". . ", "U+0007@1:2;"},
        {"an unclosed prosign is its letters", "<AR", morse::Alphabet::Full, ".- .-. ", "<@1:1;"},
        {"empty brackets", "<>", morse::Alphabet::Full, "", "<@1:1;>@1:2;"},
        {"a prosign counts its characters", "<AR>#", morse::Alphabet::Full, ".-.-. ", "#@1:5;"},
        {"line ends of either kind, tabs as blanks", "E\r\nE\tE\n", morse::Alphabet::Full, ". \n.  . \n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Encoded encoded = EncodeWhole(c.Text, c.CodeAlphabet);
        EXPECT_EQ(encoded.Code, c.Code);
        EXPECT_EQ(Warned(encoded.Warnings), c.Warnings);
    }
}

TEST(LineEncoder, EncodesATextFedByteByByteAsAWhole)
{
    // Multi-byte letters, prosigns, a stray byte and lines: every place a
    // piece can end.
    const std::string text = "Zażółć <AR> <SOS>!\n\xFF<KN\nłódź <73>\n";
    for (char separator : {' ', '/'}) {
        const Encoded whole = EncodeWhole(text, morse::Alphabet::Full, separator);
        morse::LineEncoder encoder(separator, morse::Alphabet::Full);
        Encoded pieces;
        // The view covers only the loop's own copy of one byte and is valid for that call alone,
        // so the encoder has to keep for itself whatever it holds back.
        for (char byte : text)
            pieces.Code += encoder.Encode(std::string_view(&byte, 1), pieces.Warnings);
        pieces.Code += encoder.Finish(pieces.Warnings);
        EXPECT_EQ(pieces.Code, whole.Code);
        // Equal positions show that line and column counts, and the list of characters already
        // named, carry over from one call to the next.
        EXPECT_EQ(Warned(pieces.Warnings), Warned(whole.Warnings));
    }
}

TEST(LineEncoder, GivesEachLineItsCodeAsSoonAsItArrives)
{
    // One encoder serves the whole test, so the order of the calls matters: each continues the
    // line and the held-back input of the one before.
    morse::LineEncoder encoder(' ', morse::Alphabet::Full);
    std::vector<morse::Unsendable> warnings;
    EXPECT_EQ(encoder.Encode("SOS\n", warnings), "... --- ... \n");
    // A letter typed at a terminal is sent at once; an opened prosign waits
    // for its end, a half-typed letter for its second byte.
    EXPECT_EQ(encoder.Encode("E", warnings), ". ");
    EXPECT_EQ(encoder.Encode("<S", warnings), "");
    EXPECT_EQ(encoder.Encode("K>", warnings), "...-.- ");
    EXPECT_EQ(encoder.Encode("\xC5", warnings), "");
    // The bytes C5 81 together are Ł, so the code appears only with the second byte.
    EXPECT_EQ(encoder.Encode("\x81", warnings), ".-..- ");
    EXPECT_EQ(encoder.Encode("<", warnings), "");
    EXPECT_EQ(encoder.Finish(warnings), "");
    EXPECT_EQ(Warned(warnings), "<@2:7;");
}

TEST(LineEncoder, WarningsNameTheCharacterOrTheByte)
{
    // The fields are the shown text, the line and the column, in that order. The form of the shown
    // text picks the wording: "\\xFF" is a backslash and three characters, as the encoder shows a
    // stray byte, and is called a byte without quotation marks.
    EXPECT_EQ(morse::WarningLine({"#", 3, 7}),
              "wiersz 3, kolumna 7: znak \u201E#\u201D nie ma kodu Morse'a, pominięty");
    EXPECT_EQ(morse::WarningLine({"\\xFF", 1, 2}),
              "wiersz 1, kolumna 2: bajt \\xFF nie należy do tekstu UTF-8, pominięty");
}

} // namespace
