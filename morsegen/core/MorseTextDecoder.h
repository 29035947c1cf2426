#pragma once
// Reads Morse code written as text back into letters: the code the window
// and the command line print (a space or a slash after each character, two
// between words), and the usual ways of writing it by hand or by other
// programs (" / " or "|" between words, "·" or "•" for a dot, "_" or "−"
// for a dash). Works on the text as it arrives, so that a long input keeps
// memory flat.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morse {

// A code that stands for no character, where it first stood.
struct UnknownCode {
    // The code as written; a long one cut short, ending with "…".
    std::string Code;
    // Both count from 1; the column counts characters (code points).
    std::size_t Line = 0;
    std::size_t Column = 0;
};

class MorseTextDecoder {
public:
    // Decodes the next piece of the code text (a line with its '\n', or any
    // part of one): each complete code gives its character (CharacterOfCode:
    // digits, capital letters, signs, Polish capitals, prosigns as "<SK>"),
    // a gap between words a space, a line end "\n". A code that stands for no
    // character, or a word holding something other than dots and dashes,
    // gives "?"; the first time each such code occurs it is added to unknown.
    std::string Decode(std::string_view text, std::vector<UnknownCode>& unknown);

    // Decodes the code still open once the text has ended.
    std::string Finish(std::vector<UnknownCode>& unknown);

private:
    void EndCode(std::string& decoded, std::vector<UnknownCode>& unknown);

    // The code being read; beyond the longest code only its start is kept.
    std::string code_;
    bool cut_ = false;
    // Whether the code holds something other than dots and dashes.
    bool foreign_ = false;
    std::size_t codeColumn_ = 0;
    // The separators since the last code: how many, and whether they mark a
    // gap between words.
    std::size_t gapLength_ = 0;
    bool wordGap_ = false;
    // Whether the line has a character yet (no gap before the first).
    bool lineStarted_ = false;
    std::size_t line_ = 1;
    std::size_t column_ = 0;
    // A multi-byte character split between two pieces.
    std::string waiting_;
    std::set<std::string> reported_;
};

// The warning for an unknown code, in Polish, as one line without the
// program's name and without a line end.
std::string WarningLine(const UnknownCode& code);

} // namespace morse
