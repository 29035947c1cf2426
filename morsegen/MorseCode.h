#pragma once
// International Morse code for the ten digits and the 26 Latin letters, and
// the encoder that turns a text into dots, dashes and separators.
// No toolkit here: the window hands the text over as Unicode code points,
// grouped into the characters a reader sees.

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

// Encodes the text: every character adds its code (if it has one) followed by
// the separator, so a character without a code leaves the separator alone.
// Each code point counts as one character.
std::string TextToMorse(const MCTType& table, std::u32string_view text, char separator);

// The same for a text given as its user-perceived characters (grapheme
// clusters), each as its code points: a letter with a combining mark, a flag
// or an emoji sequence is one character and leaves one separator. Only a
// character that is one ASCII letter or digit alone has a code.
std::string TextToMorse(const MCTType& table, const std::vector<std::u32string>& characters, char separator);

} // namespace morse
