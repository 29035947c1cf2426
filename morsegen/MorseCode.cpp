/*
 * Turns text into Morse code by table lookup. CodePosition maps a character to an index, and both
 * TextToMorse overloads read the caller's table at that index. FillCodeTable must run on that
 * table first, or letters leave only separators.
 */
#include "MorseCode.h"

namespace morse {

namespace {

// Figures 0-9, then letters A-Z, as published in ITU-R M.1677-1.
constexpr std::array<std::string_view, CodeCount> ItuCodes = {
    "-----", ".----", "..---", "...--", "....-", ".....", "-....", "--...", "---..", "----.", ".-",   "-...",
    "-.-.",  "-..",   ".",     "..-.",  "--.",   "....",  "..",    ".---",  "-.-",   ".-..",  "--",   "-.",
    "---",   ".--.",  "--.-",  ".-.",   "...",   "-",     "..-",   "...-",  ".--",   "-..-",  "-.--", "--..",
};

// Letters follow the ten figures: 'C' gives 2 + 10 = 12, the entry "-.-.".
constexpr std::size_t FirstLetterPosition = 10;

} // namespace

void FillCodeTable(MCTType& table)
{
    for (std::size_t position = 0; position < CodeCount; ++position)
        table[position] = ItuCodes[position];
}

std::optional<std::size_t> CodePosition(char32_t character)
{
    if (character >= U'0' && character <= U'9')
        return character - U'0';
    if (character >= U'a' && character <= U'z')
        return character - U'a' + FirstLetterPosition;
    if (character >= U'A' && character <= U'Z')
        return character - U'A' + FirstLetterPosition;
    return std::nullopt;
}

std::string TextToMorse(const MCTType& table, std::u32string_view text, char separator)
{
    std::string result;
    for (char32_t character : text) {
        if (auto position = CodePosition(character))
            result += table[*position];
        // Added outside the if, so a space counts too: "a b" with '/' gives ".-//-.../".
        result += separator;
    }
    return result;
}

std::string TextToMorse(const MCTType& table, const std::vector<std::u32string>& characters, char separator)
{
    std::string result;
    // The size test guards front() against an empty entry, and keeps 'e' plus a combining accent
    // (size 2) from sounding as plain 'e'.
    for (const std::u32string& character : characters) {
        if (character.size() == 1)
            if (auto position = CodePosition(character.front()))
                result += table[*position];
        result += separator;
    }
    return result;
}

} // namespace morse
