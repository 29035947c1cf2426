#pragma once
// morsegen used from the shell: encodes the words of the command line,
// standard input or a text file as it arrives, prints the code line by line,
// writes its sound to a file or standard output and plays it through the
// window's sound output; or decodes Morse code back into text. No window,
// no display. Memory stays flat whatever the input's length: the text is
// read in pieces of at most 64 KiB and the sound made and passed on one
// piece (a dot, a dash, a gap) at a time.

#include "MorseOptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morse {

// The sound of a code text as the options ask for it, 16-bit mono at the
// output's rate: without a speed, the window's sound files (dot.wav,
// dash.wav, silentdot.wav, loaded as the window's PlaySound loads them; one
// that is missing or damaged gives the default tone and one line on
// standard error), joined without a gap; with a speed, tones made here.
std::vector<std::int16_t> MorseSound(const MorseOptions& options, const std::string& morseText);

// Runs the command on standard input and output; messages go to standard
// error, each one line starting with the program's name. Gives the exit
// status: 0; 1 after a failed read or write, without a sound device, or with
// --strict after a character that could not be sent (or a code that could
// not be decoded); 128 + the signal's number after SIGINT or SIGTERM, which
// stop the sound at once and leave no partial file.
int RunMorseCommand(const MorseOptions& options, const std::string& programName);

} // namespace morse
