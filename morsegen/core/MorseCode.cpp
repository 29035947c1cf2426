#include "MorseCode.h"

#include <algorithm>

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
    {U"<CT>", "-.-.-"},
    {U"<KA>", "-.-.-"},
}};

std::string_view ExtraCode(const std::u32string& character)
{
    struct Extra {
        char32_t Character;
        std::string_view Code;
    };
    // Punctuation and signs of ITU-R M.1677-1, the ARRL's further signs,
    // then the Polish letters, capital and small.
    static constexpr Extra Extras[] = {
        {U'.', ".-.-.-"}, {U',', "--..--"},  {U':', "---..."}, {U'?', "..--.."},  {U'\'', ".----."}, {U'-', "-....-"},
        {U'/', "-..-."},  {U'(', "-.--."},   {U')', "-.--.-"}, {U'"', ".-..-."},  {U'=', "-...-"},   {U'+', ".-.-."},
        {U'@', ".--.-."}, {U'×', "-..-"},    {U'É', "..-.."},  {U'é', "..-.."},   {U'!', "-.-.--"},  {U'&', ".-..."},
        {U';', "-.-.-."}, {U'$', "...-..-"}, {U'_', "..--.-"}, {U'Ą', ".-.-"},    {U'ą', ".-.-"},    {U'Ć', "-.-.."},
        {U'ć', "-.-.."},  {U'Ę', "..-.."},   {U'ę', "..-.."},  {U'Ł', ".-..-"},   {U'ł', ".-..-"},   {U'Ń', "--.--"},
        {U'ń', "--.--"},  {U'Ó', "---."},    {U'ó', "---."},   {U'Ś', "...-..."}, {U'ś', "...-..."}, {U'Ź', "--..-."},
        {U'ź', "--..-."}, {U'Ż', "--..-"},   {U'ż', "--..-"},
    };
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
    struct Decoded {
        std::string_view Code;
        std::string_view Character;
    };
    // Every code of the full alphabet once; where several characters share
    // a code, the one listed in CharacterOfCode's comment.
    static constexpr Decoded Table[] = {
        {"-----", "0"},       {".----", "1"},    {"..---", "2"},   {"...--", "3"},     {"....-", "4"},
        {".....", "5"},       {"-....", "6"},    {"--...", "7"},   {"---..", "8"},     {"----.", "9"},
        {".-", "A"},          {"-...", "B"},     {"-.-.", "C"},    {"-..", "D"},       {".", "E"},
        {"..-.", "F"},        {"--.", "G"},      {"....", "H"},    {"..", "I"},        {".---", "J"},
        {"-.-", "K"},         {".-..", "L"},     {"--", "M"},      {"-.", "N"},        {"---", "O"},
        {".--.", "P"},        {"--.-", "Q"},     {".-.", "R"},     {"...", "S"},       {"-", "T"},
        {"..-", "U"},         {"...-", "V"},     {".--", "W"},     {"-..-", "X"},      {"-.--", "Y"},
        {"--..", "Z"},        {".-.-.-", "."},   {"--..--", ","},  {"---...", ":"},    {"..--..", "?"},
        {".----.", "'"},      {"-....-", "-"},   {"-..-.", "/"},   {"-.--.", "("},     {"-.--.-", ")"},
        {".-..-.", "\""},     {"-...-", "="},    {".-.-.", "+"},   {".--.-.", "@"},    {"-.-.--", "!"},
        {".-...", "&"},       {"-.-.-.", ";"},   {"...-..-", "$"}, {"..--.-", "_"},    {".-.-", "Ą"},
        {"-.-..", "Ć"},       {"..-..", "Ę"},    {".-..-", "Ł"},   {"--.--", "Ń"},     {"---.", "Ó"},
        {"...-...", "Ś"},     {"--..-.", "Ź"},   {"--..-", "Ż"},   {"...-.-", "<SK>"}, {"...-.", "<VE>"},
        {"........", "<HH>"}, {"-.-.-", "<KA>"},
    };
    for (const Decoded& entry : Table)
        if (entry.Code == code)
            return entry.Character;
    return {};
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
