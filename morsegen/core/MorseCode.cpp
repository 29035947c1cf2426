#include "MorseCode.h"

namespace morse {

namespace {

// Figures 0-9, then letters A-Z, as published in ITU-R M.1677-1.
constexpr std::array<std::string_view, CodeCount> ItuCodes = {
    "-----", ".----", "..---", "...--", "....-", ".....", "-....", "--...", "---..", "----.", ".-",   "-...",
    "-.-.",  "-..",   ".",     "..-.",  "--.",   "....",  "..",    ".---",  "-.-",   ".-..",  "--",   "-.",
    "---",   ".--.",  "--.-",  ".-.",   "...",   "-",     "..-",   "...-",  ".--",   "-..-",  "-.--", "--..",
};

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

const std::array<Prosign, 7> Prosigns = {{
    {U"<AR>", ".-.-."},
    {U"<SK>", "...-.-"},
    {U"<BT>", "-...-"},
    {U"<KN>", "-.--."},
    {U"<AS>", ".-..."},
    {U"<VE>", "...-."},
    {U"<HH>", "........"},
}};

std::string_view ExtraCode(const std::u32string& character)
{
    struct Extra {
        char32_t Character;
        std::string_view Code;
    };
    // Punctuation of ITU-R M.1677-1, then the Polish letters, capital and small.
    static constexpr Extra Extras[] = {
        {U'.', ".-.-.-"}, {U',', "--..--"},  {U':', "---..."},  {U'?', "..--.."}, {U'\'', ".----."}, {U'-', "-....-"},
        {U'/', "-..-."},  {U'(', "-.--."},   {U')', "-.--.-"},  {U'"', ".-..-."}, {U'=', "-...-"},   {U'+', ".-.-."},
        {U'@', ".--.-."}, {U'Ą', ".-.-"},    {U'ą', ".-.-"},    {U'Ć', "-.-.."},  {U'ć', "-.-.."},   {U'Ę', "..-.."},
        {U'ę', "..-.."},  {U'Ł', ".-..-"},   {U'ł', ".-..-"},   {U'Ń', "--.--"},  {U'ń', "--.--"},   {U'Ó', "---."},
        {U'ó', "---."},   {U'Ś', "...-..."}, {U'ś', "...-..."}, {U'Ź', "--..-."}, {U'ź', "--..-."},  {U'Ż', "--..-"},
        {U'ż', "--..-"},
    };
    if (character.size() != 1)
        return {};
    for (const Extra& extra : Extras)
        if (extra.Character == character.front())
            return extra.Code;
    return {};
}

namespace {

char32_t AsciiUpper(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

// The prosign written at characters[at] onwards, if one is.
const Prosign* ProsignAt(const std::vector<std::u32string>& characters, std::size_t at)
{
    for (const Prosign& prosign : Prosigns) {
        if (characters.size() - at < prosign.Written.size())
            continue;
        bool matches = true;
        for (std::size_t i = 0; i < prosign.Written.size() && matches; ++i) {
            const std::u32string& character = characters[at + i];
            matches = character.size() == 1 && AsciiUpper(character.front()) == prosign.Written[i];
        }
        if (matches)
            return &prosign;
    }
    return nullptr;
}

} // namespace

std::string TextToMorse(const MCTType& table, const std::vector<std::u32string>& characters, char separator,
                        Alphabet alphabet)
{
    std::string result;
    for (std::size_t at = 0; at < characters.size(); ++at) {
        const std::u32string& character = characters[at];
        if (character.size() == 1)
            if (auto position = CodePosition(character.front()))
                result += table[*position];
        if (alphabet == Alphabet::Full) {
            if (const Prosign* prosign = character == U"<" ? ProsignAt(characters, at) : nullptr) {
                result += prosign->Code;
                at += prosign->Written.size() - 1;
            } else {
                result += ExtraCode(character);
            }
        }
        result += separator;
    }
    return result;
}

} // namespace morse
