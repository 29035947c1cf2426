#pragma once
// The encoder of the command line: encodes a UTF-8 text as it arrives (line
// by line from a pipe or a file, character by character from a terminal),
// skips what the code cannot send and says so once for each such character,
// where it first stood.

#include "MorseCode.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morse {

// A character the code cannot send, where it first stood.
struct Unsendable {
    // The character as UTF-8; "U+0007" for a control character, a lone
    // combining mark on a dotted circle, "\xFF" for a byte that is not UTF-8.
    std::string Shown;
    // Both count from 1; the column counts the characters a reader sees.
    std::size_t Line = 0;
    std::size_t Column = 0;
};

class LineEncoder {
public:
    LineEncoder(char separator, Alphabet alphabet);

    // Encodes the next piece of the text: a line with its '\n', or any part
    // of one. Gives the code of each character followed by the separator; a
    // space or other blank gives the separator alone (a gap between words),
    // a line end "\n", a carriage return nothing. A character without a code
    // gives nothing; the first time each such character occurs it is added
    // to firstSeen. An incomplete UTF-8 sequence at the end of the piece, or
    // a prosign not yet closed, waits for the next piece.
    std::string Encode(std::string_view utf8, std::vector<Unsendable>& firstSeen);

    // Encodes what is still waiting once the text has ended.
    std::string Finish(std::vector<Unsendable>& firstSeen);

private:
    std::string EncodeComplete(std::string_view utf8, std::vector<Unsendable>& firstSeen);
    void EncodeCharacters(const std::vector<std::u32string>& characters, std::string& code,
                          std::vector<Unsendable>& firstSeen);
    void Report(const std::u32string& character, std::vector<Unsendable>& firstSeen);

    MCTType table_;
    char separator_;
    Alphabet alphabet_;
    // Bytes held back until the rest of their character arrives.
    std::string waiting_;
    std::size_t line_ = 1;
    // Characters of the current line encoded so far.
    std::size_t column_ = 0;
    std::set<std::u32string> reported_;
};

// The warning for an unsendable character, in Polish, as one line without
// the program's name and without a line end:
// "wiersz 3, kolumna 7: znak „#” nie ma kodu Morse'a, pominięty".
std::string WarningLine(const Unsendable& character);

} // namespace morse
