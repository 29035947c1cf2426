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
// the table. Full: besides those, the punctuation of ITU-R M.1677-1
// (. , : ? ' - / ( ) " = + @), the prosigns written in angle brackets
// (<AR> <SK> <BT> <KN> <AS> <VE> <HH>, either case) and the Polish letters
// Ą Ć Ę Ł Ń Ó Ś Ź Ż in either case.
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

// The prosigns of the full alphabet, as written in a text, and their codes.
struct Prosign {
    std::u32string_view Written;
    std::string_view Code;
};
extern const std::array<Prosign, 7> Prosigns;

} // namespace morse
