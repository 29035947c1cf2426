#pragma once
// morsegen's command line: the options that turn the program into a tool
// for the shell (encode the words given, standard input or a text file,
// print the code, write its sound to a file or play it; decode Morse back
// into text), and the one the window takes too. Read the GNU way
// (getopt_long): long options with "=value" or the value as the next
// argument, short options, options and words in any order, "--" ending the
// options. No toolkit here; the toolkit's own options (-platform, -style, …)
// are set aside for it.

#include "MorseCode.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace morse {

// The limits of the speed and pitch options.
constexpr int MinWpm = 5;
constexpr int MaxWpm = 100;
constexpr int MinToneHertz = 300;
constexpr int MaxToneHertz = 1500;
constexpr int DefaultToneHertz = 700;

struct MorseOptions {
    // --help and --version: answered before anything else.
    bool Help = false;
    bool Version = false;
    // Without text the window opens (with the alphabet below); with words,
    // "-" for standard input or a file, the program encodes (or decodes) it
    // and ends.
    bool Encode = false;
    bool ReadStandardInput = false;
    // The text file given with -f/--file.
    std::optional<std::string> InputFile;
    // The words given, joined by one space.
    std::string Text;
    char Separator = ' ';
    // The alphabet asked for; without one the window uses Itu (its table)
    // and the command line Full (CommandAlphabet).
    std::optional<Alphabet> CodeAlphabet;
    // Where to write the sound ("-" for standard output), and in which format
    // when not the one the file's extension names.
    std::optional<std::string> OutFile;
    std::optional<std::string> Format;
    bool Play = false;
    // Exit with status 1 when a character could not be sent (or a code
    // decoded); say nothing about such characters.
    bool Strict = false;
    bool Quiet = false;
    // Morse (as text, or a sound file) back into text.
    bool Decode = false;
    // Tones made by the program at this speed; the sound files otherwise.
    std::optional<int> Wpm;
    // The overall speed the gaps are stretched to; below Wpm.
    std::optional<int> FarnsworthWpm;
    int ToneHertz = DefaultToneHertz;
    // The toolkit's own options, with their values, in their order.
    std::vector<std::string> ToolkitArguments;
};

// The alphabet the command line encodes with: the one asked for, else Full.
Alphabet CommandAlphabet(const MorseOptions& options);

// The formats --format takes.
constexpr const char* SoundFormats[] = {"wav", "flac", "ogg", "opus", "mp3"};

// What is wrong with the command line, in Polish, without the program's
// name (the caller adds it).
struct UsageError {
    std::string Message;
};

// Reads the arguments after the program's name. The first of --help (-h)
// and --version (-V) is answered whatever else is given. What follows "--"
// is text even where it starts with a dash; with --decode, so is code that
// starts with a dash ("-.-").
std::variant<MorseOptions, UsageError> ParseMorseOptions(const std::vector<std::string>& arguments);

} // namespace morse
