#pragma once
// What counts as one character of a text: the characters a reader sees
// (grapheme clusters), found by Qt Core's boundary finder. The window, the
// command line, the tests and the fuzz harness all split a text here, so
// that each encodes exactly as the window does.

#include "MorseCode.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace morse {

// The characters a reader sees in the text, each as its code points. A
// letter and its accent typed or pasted as two code points, a letter that
// Unicode keeps decomposed (U+0958), a flag or an emoji sequence are one
// character each, and so leave one separator. Composed first, so that a
// decomposed Polish letter is the same single code point as a typed one.
std::vector<std::u32string> UserCharacters(const QString& text);

// Encodes a text given as code points, split into its characters as above.
std::string TextToMorse(const MCTType& table, std::u32string_view text, char separator,
                        Alphabet alphabet = Alphabet::Itu);

// The same for a text in UTF-8 (standard input, the command line); a byte
// that is not UTF-8 counts as U+FFFD, a character without a code.
std::string Utf8TextToMorse(const MCTType& table, std::string_view text, char separator,
                            Alphabet alphabet = Alphabet::Itu);

} // namespace morse
