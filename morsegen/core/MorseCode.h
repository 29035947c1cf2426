#pragma once
// International Morse code for the ten digits and the 26 Latin letters, and
// the encoder that turns a text into dots, dashes and separators.
// No toolkit here: the window and the command line hand the text over as
// Unicode code points, grouped into the characters a reader sees
// (UserCharacters.h).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morse {

// Number of characters that have a code: digits 0-9, then letters A-Z.
constexpr std::size_t CodeCount = 36;

// The code table: position 0-9 holds the digits, 10-35 the letters A-Z.
// Each entry is made of '.' and '-' only; an unfilled table holds empty strings.
using MCTType = std::array<std::string, CodeCount>;

// Assigns the codes of Recommendation ITU-R M.1677-1 to every position.
// Filling an already filled table leaves it as it is.
void FillCodeTable(MCTType& table);

// The table position of an ASCII digit or letter (both cases share one
// position); no position for any other character, accented letters included.
std::optional<std::size_t> CodePosition(char32_t character);

// Which characters have a code. Itu: the ten digits and the 26 letters of
// the table. Full: besides those, the punctuation and signs of ITU-R
// M.1677-1 (. , : ? ' - / ( ) " = + @ × and the accented É), the ARRL's
// further signs (! & ; $ _), the Polish letters Ą Ć Ę Ł Ń Ó Ś Ź Ż in either
// case, and prosigns written in angle brackets: the letters and digits
// between the brackets sent run together as one character, so that <AR>,
// <SK>, <BT>, <KN>, <AS>, <VE> (also <SN>), <HH>, <CT> (also <KA>) and any
// other, <SOS> say, have their code.
enum class Alphabet { Itu, Full };

// Encodes a text given as its user-perceived characters (grapheme clusters),
// each as its code points: every character adds its code (if it has one)
// followed by the separator, so a character without a code leaves the
// separator alone. A letter with a combining mark, a flag or an emoji
// sequence is one character and leaves one separator. A prosign, several
// characters in the text, is one character of the code.
std::string TextToMorse(const MCTType& table, const std::vector<std::u32string>& characters, char separator,
                        Alphabet alphabet = Alphabet::Itu);

// The code the full alphabet gives the character beyond the table's digits
// and letters (punctuation, Polish letters); empty when it has none.
std::string_view ExtraCode(const std::u32string& character);

// The prosigns of the full alphabet that have a name of their own, as
// written in a text, and their codes; any other letters in angle brackets
// are a prosign too (ProsignLength).
struct Prosign {
    std::u32string_view Written;
    std::string_view Code;
};
extern const std::array<Prosign, 10> Prosigns;

// The most letters and digits one prosign runs together.
constexpr std::size_t MaxProsignLetters = 16;

// How many characters, from characters[at] on, write a prosign: "<", one to
// MaxProsignLetters ASCII letters or digits, ">". Zero where none starts.
std::size_t ProsignLength(const std::vector<std::u32string>& characters, std::size_t at);

// The code of a prosign written in those characters (ProsignLength of them):
// the codes of its letters and digits run together.
std::string ProsignCode(const MCTType& table, const std::vector<std::u32string>& characters, std::size_t at,
                        std::size_t length);

// The character, as UTF-8, that a code of the full alphabet stands for:
// a digit, a capital letter, a sign, a Polish capital or a prosign in
// angle brackets; empty for a code that stands for none. Where one code
// serves several characters the text of a Polish sender most likely means
// is given: "+" for .-.-. (also <AR>), "=" for -...- (<BT>), "(" for -.--.
// (<KN>), "&" for .-... (<AS>), "X" for -..- (×), "Ę" for ..-.. (É).
std::string_view CharacterOfCode(std::string_view code);

} // namespace morse
