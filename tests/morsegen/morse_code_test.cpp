/*
 * Checks the table that FillCodeTable fills and the text that TextToMorse makes from it, given
 * either as code points or as characters already split. Each character ends with one separator,
 * and one without a code gives the separator alone. The expected codes are written out here or
 * taken from a map keyed by character, so a table in the wrong order cannot agree with itself.
 */
#include "MorseCode.h"
#include "UserCharacters.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The table must be filled before TextToMorse reads it; filling a new one on each call keeps the
// examples independent.
std::string Encode(std::u32string_view text, char separator)
{
    morse::MCTType table;
    morse::FillCodeTable(table);
    return morse::TextToMorse(table, text, separator);
}

struct Example {
    std::u32string Text;
    std::string WithSpace;
    std::string WithSlash;
};

TEST(MorseEncoder, EncodesTextsWithEitherSeparator)
{
    // In "SOS SOS" the blank's own separator follows the one ending the first S, which gives "//".
    // The last example holds the characters just before and after 0-9, A-Z and a-z, six in all, so
    // a range check off by one would put a code among its six separators.
    const Example examples[] = {
        {U"SOS", "... --- ... ", ".../---/.../"},
        {U"sos", "... --- ... ", ".../---/.../"},
        {U"Tekst", "- . -.- ... - ", "-/./-.-/.../-/"},
        {U"SOS SOS", "... --- ...  ... --- ... ", ".../---/...//.../---/.../"},
        {U"A1", ".- .---- ", ".-/.----/"},
        {U"0Zz", "----- --.. --.. ", "-----/--../--../"},
        {U"OJTJ ", "--- .--- - .---  ", "---/.---/-/.---//"},
        {U"", "", ""},
        // Characters without a code leave the separator alone, one each:
        // punctuation, Polish letters, and a character outside the BMP.
        {U"?!", "  ", "//"},
        {U"Łódź", "  -..  ", "//-..//"},
        {U"a\U0001F600b", ".-  -... ", ".-//-.../"},
        // The neighbours of the digit and letter ranges have no code.
        {U"/:@[`{", "      ", "//////"},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(std::string(example.WithSlash));
        EXPECT_EQ(Encode(example.Text, ' '), example.WithSpace);
        EXPECT_EQ(Encode(example.Text, '/'), example.WithSlash);
    }
}

// Given as user-perceived characters, a letter with a combining mark is one
// character without a code, however its base letter would be encoded.
TEST(MorseEncoder, EncodesCharactersMadeOfSeveralCodePointsAsOne)
{
    // The family is five code points, three people and two joiners, yet gives a single "/". The
    // accented q gives only its separator, so "//" stands between the codes of its plain
    // neighbours.
    const struct {
        const char* name;
        std::vector<std::u32string> characters;
        std::string withSlash;
    } examples[] = {
        {"letters alone", {U"S", U"o", U"9"}, ".../---/----./"},
        {"q with an acute accent", {U"q", U"q\u0301", U"q"}, "--.-//--.-/"},
        {"flag", {U"A", U"\U0001F1F5\U0001F1F1", U"B"}, ".-//-.../"},
        {"family", {U"\U0001F468\u200D\U0001F469\u200D\U0001F467"}, "/"},
        {"nothing", {}, ""},
    };
    morse::MCTType table;
    morse::FillCodeTable(table);
    for (const auto& example : examples) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(morse::TextToMorse(table, example.characters, '/'), example.withSlash);
    }
}

TEST(MorseEncoder, GivesEveryCharacterItsItuCodeInTablePositionOrder)
{
    const std::map<char32_t, std::string> itu = {
        {U'0', "-----"}, {U'1', ".----"}, {U'2', "..---"}, {U'3', "...--"}, {U'4', "....-"}, {U'5', "....."},
        {U'6', "-...."}, {U'7', "--..."}, {U'8', "---.."}, {U'9', "----."}, {U'A', ".-"},    {U'B', "-..."},
        {U'C', "-.-."},  {U'D', "-.."},   {U'E', "."},     {U'F', "..-."},  {U'G', "--."},   {U'H', "...."},
        {U'I', ".."},    {U'J', ".---"},  {U'K', "-.-"},   {U'L', ".-.."},  {U'M', "--"},    {U'N', "-."},
        {U'O', "---"},   {U'P', ".--."},  {U'Q', "--.-"},  {U'R', ".-."},   {U'S', "..."},   {U'T', "-"},
        {U'U', "..-"},   {U'V', "...-"},  {U'W', ".--"},   {U'X', "-..-"},  {U'Y', "-.--"},  {U'Z', "--.."},
    };
    const std::u32string digits = U"0123456789";
    const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // This order sets the expected positions: digits at 0 to 9, then A at 10 up to Z at 35.
    const std::u32string characters = digits + letters;
    std::string expectedDigits;
    for (char32_t digit : digits)
        expectedDigits += itu.at(digit) + "/";
    std::string expectedLetters;
    for (char32_t letter : letters)
        expectedLetters += itu.at(letter) + "/";

    morse::MCTType table;
    morse::FillCodeTable(table);
    // With more than 36 codes, the lookup in the map would throw at position 36; with fewer, the
    // loop would end early, but the encoding check after it still covers all 36 characters.
    for (std::size_t position = 0; position < morse::CodeCount; ++position)
        EXPECT_EQ(table[position], itu.at(characters[position])) << "position " << position;
    EXPECT_EQ(Encode(characters, '/'), expectedDigits + expectedLetters);
    // Small letters have no positions of their own in the table, so they must give exactly the
    // codes of the capitals.
    EXPECT_EQ(Encode(U"abcdefghijklmnopqrstuvwxyz", '/'), expectedLetters);
}

} // namespace
