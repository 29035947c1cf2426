#include "MorseCode.h"

#include "Utf8.h"

#include <algorithm>
#include <map>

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

const std::array<Prosign, 10> Prosigns = {{
    {U"<AR>", ".-.-."},
    {U"<SK>", "...-.-"},
    {U"<BT>", "-...-"},
    {U"<KN>", "-.--."},
    {U"<AS>", ".-..."},
    {U"<VE>", "...-."},
    {U"<SN>", "...-."},
    {U"<HH>", "........"},
    {U"<KA>", "-.-.-"},
    {U"<CT>", "-.-.-"},
}};

namespace {

struct Extra {
    char32_t Character;
    std::string_view Code;
};

// Punctuation and signs of ITU-R M.1677-1, the ARRL's further signs, the
// Polish letters, capital and small, and last the É of ITU-R M.1677-1,
// whose code Ę shares. Where characters share a code the first listed is
// the one a code is read as (CharacterOfCode).
constexpr Extra Extras[] = {
    {U'.', ".-.-.-"}, {U',', "--..--"},  {U':', "---..."},  {U'?', "..--.."}, {U'\'', ".----."}, {U'-', "-....-"},
    {U'/', "-..-."},  {U'(', "-.--."},   {U')', "-.--.-"},  {U'"', ".-..-."}, {U'=', "-...-"},   {U'+', ".-.-."},
    {U'@', ".--.-."}, {U'×', "-..-"},    {U'!', "-.-.--"},  {U'&', ".-..."},  {U';', "-.-.-."},  {U'$', "...-..-"},
    {U'_', "..--.-"}, {U'Ą', ".-.-"},    {U'ą', ".-.-"},    {U'Ć', "-.-.."},  {U'ć', "-.-.."},   {U'Ę', "..-.."},
    {U'ę', "..-.."},  {U'Ł', ".-..-"},   {U'ł', ".-..-"},   {U'Ń', "--.--"},  {U'ń', "--.--"},   {U'Ó', "---."},
    {U'ó', "---."},   {U'Ś', "...-..."}, {U'ś', "...-..."}, {U'Ź', "--..-."}, {U'ź', "--..-."},  {U'Ż', "--..-"},
    {U'ż', "--..-"},  {U'É', "..-.."},   {U'é', "..-.."},
};

} // namespace

std::string_view ExtraCode(const std::u32string& character)
{
    if (character.size() != 1)
        return {};
    for (const Extra& extra : Extras)
        if (extra.Character == character.front())
            return extra.Code;
    return {};
}

std::size_t ProsignLength(const std::vector<std::u32string>& characters, std::size_t at)
{
    if (characters[at] != U"<")
        return 0;
    const std::size_t last = std::min(characters.size(), at + MaxProsignLetters + 2);
    for (std::size_t i = at + 1; i < last; ++i) {
        const std::u32string& character = characters[i];
        if (character == U">")
            return i > at + 1 ? i - at + 1 : 0;
        if (character.size() != 1 || !CodePosition(character.front()))
            return 0;
    }
    return 0;
}

std::string ProsignCode(const MCTType& table, const std::vector<std::u32string>& characters, std::size_t at,
                        std::size_t length)
{
    std::string code;
    for (std::size_t i = at + 1; i + 1 < at + length; ++i)
        code += table[*CodePosition(characters[i].front())];
    return code;
}

std::string_view CharacterOfCode(std::string_view code)
{
    // Every code of the full alphabet read back: the table's digits and
    // letters, then the other characters and the prosigns in the order they
    // are listed, the first character of a shared code kept (a capital
    // before its small letter, a sign before the prosign of its code).
    static const std::map<std::string_view, std::string> characters = [] {
        std::map<std::string_view, std::string> read;
        for (std::size_t position = 0; position < CodeCount; ++position)
            read.emplace(ItuCodes[position],
                         std::string(1, position < FirstLetterPosition
                                            ? static_cast<char>('0' + position)
                                            : static_cast<char>('A' + position - FirstLetterPosition)));
        for (const Extra& extra : Extras) {
            std::string character;
            platform::AppendUtf8(character, extra.Character);
            read.emplace(extra.Code, character);
        }
        for (const Prosign& prosign : Prosigns)
            read.emplace(prosign.Code, std::string(prosign.Written.begin(), prosign.Written.end()));
        return read;
    }();
    const auto found = characters.find(code);
    return found == characters.end() ? std::string_view() : std::string_view(found->second);
}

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
            if (const std::size_t length = ProsignLength(characters, at)) {
                result += ProsignCode(table, characters, at, length);
                at += length - 1;
            } else {
                result += ExtraCode(character);
            }
        }
        result += separator;
    }
    return result;
}

} // namespace morse
