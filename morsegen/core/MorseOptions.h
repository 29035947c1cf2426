#pragma once
// morsegen's command line: the options that turn the program into a tool
// for the shell (encode the words given or standard input, print the code,
// write it as a WAV file or play it), and the one the window takes too.
// No toolkit here; the toolkit's own options (-platform, -style, …) are set
// aside for it.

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
    // Without text the window opens (with the alphabet below); with text,
    // or "-" for standard input, the program encodes it and ends.
    bool Encode = false;
    bool ReadStandardInput = false;
    // The words given, joined by one space.
    std::string Text;
    char Separator = ' ';
    Alphabet CodeAlphabet = Alphabet::Itu;
    // Where to write the sound instead of printing the code.
    std::optional<std::string> WavFile;
    bool Play = false;
    // Tones made by the program at this speed; the sound files otherwise.
    std::optional<int> Wpm;
    // The overall speed the gaps are stretched to; below Wpm.
    std::optional<int> FarnsworthWpm;
    int ToneHertz = DefaultToneHertz;
    // The toolkit's own options, with their values, in their order.
    std::vector<std::string> ToolkitArguments;
};

// What is wrong with the command line, in Polish, without the program's
// name (the caller adds it).
struct UsageError {
    std::string Message;
};

// Reads the arguments after the program's name. --help and --version are
// answered before this (platform/core/CommandLine). "--" ends the options: what
// follows is text even where it starts with a dash.
std::variant<MorseOptions, UsageError> ParseMorseOptions(const std::vector<std::string>& arguments);

} // namespace morse
