#pragma once
// morsegen used from the shell: encodes the text of the command line or of
// standard input, prints the code, writes its sound as a WAV file or plays
// it through the window's sound output. No window, no display.

#include "MorseOptions.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace morse {

// The code text of the options' text (read from in when they say "-"), with
// the options' separator and alphabet. Each line break of standard input
// counts as a space; the last one ends the text.
std::string EncodeOptionsText(const MorseOptions& options, std::istream& in);

// The sound of a code text as the options ask for it, 16-bit mono at the
// output's rate: without a speed, the window's sound files (dot.wav,
// dash.wav, silentdot.wav, loaded as the window's PlaySound loads them; one
// that is missing or damaged gives the default tone and one line on
// standard error), joined without a gap; with a speed, tones made here.
std::vector<std::int16_t> MorseSound(const MorseOptions& options, const std::string& morseText);

// Runs the command: prints the code to out (unless it only writes a WAV
// file, or writes the WAV to out for --wav=-), writes and plays the sound.
// Gives the exit status: 0, or 1 after one line on err saying what failed.
int RunMorseCommand(const MorseOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace morse
