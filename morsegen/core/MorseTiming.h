#pragma once
// The timing of Morse code as sound. A code text (dots, dashes and a
// separator after each character) becomes a run of sound pieces: a dot or a
// dash with the gap inside a character after it, then, after each
// character, the rest of the gap between characters, and, for each
// separator that follows no code (a space in the text, a character without
// a code), the rest of the gap between words.
//
// Timed by the standard word PARIS (50 units): dot 1 unit, dash 3, the gap
// inside a character 1, between characters 3, between words 7; one unit is
// 1.2 / wpm seconds. With Farnsworth spacing the characters keep their speed
// and the gaps between them stretch, so that the text as a whole goes at the
// slower speed: the ARRL's formula gives the delay a standard word gets,
// ta = (60 N - 37.2 M) / (M N) seconds for character speed N and overall
// speed M, shared by the word's 19 units of spacing: a gap between
// characters is 3 ta / 19, one between words 7 ta / 19.

#include <string_view>
#include <vector>

namespace morse {

enum class SoundPiece {
    Dot,     // a dot and the gap inside a character after it
    Dash,    // a dash and the gap inside a character after it
    CharGap, // what the gap between characters adds to that
    WordGap, // what the gap between words adds to a gap between characters
};

// The pieces of a code text, in order, one a character. Every character that
// is neither a dot nor a dash is a separator.
std::vector<SoundPiece> SoundPieces(std::string_view morseText);

// The lengths of a keyed tone and its gaps, in seconds.
struct KeyingTimes {
    double Unit;    // a dot, and the gap inside a character
    double CharGap; // the whole gap between characters
    double WordGap; // the whole gap between words
};

// The times at wpm words per minute, the gaps stretched to an overall
// farnsworthWpm (at most wpm; equal to it for standard spacing).
KeyingTimes TimesAt(int wpm, int farnsworthWpm);

// How long each piece lasts at those times, in seconds.
double PieceSeconds(SoundPiece piece, const KeyingTimes& times);

} // namespace morse
