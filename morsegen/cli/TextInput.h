#pragma once
// Text as it arrives from standard input or a file, piece by piece, so that
// the command line can answer each line while the rest is still to come.
// A read never keeps the program from a termination signal: the input is
// polled together with the signal pipe's descriptor.
//
// A terminal read for playing goes character by character: its line
// discipline is switched to non-canonical mode (echo kept), so that each
// key sounds as it is typed, and switched back when the input is destroyed,
// whichever way the program ends. Ctrl+D (the terminal's end-of-file
// character) then ends the input anywhere in a line, and the other control
// keys are dropped.

#include <string>

#include <termios.h>

namespace morse {

class TextInput {
public:
    // Reads the descriptor, named in messages by name ("standardowego
    // wejścia", or the file's name quoted); signalDescriptor wakes a read up.
    // Character by character only when asked and the descriptor is a
    // terminal.
    TextInput(int descriptor, std::string name, int signalDescriptor, bool characterByCharacter);
    ~TextInput();

    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    enum class Got { Text, End, Signal };

    // Waits for the next piece of text and puts it in piece (replacing what
    // was there): Text with at least one byte, End at the end of the input,
    // Signal when a signal arrived first. Throws platform::Error naming the
    // input and the reason when the read fails.
    Got Read(std::string& piece);

    // Whether the input is read a character at a time (from a terminal).
    bool CharacterByCharacter() const { return terminalChanged_; }

private:
    int descriptor_;
    std::string name_;
    int signalDescriptor_;
    bool terminalChanged_ = false;
    bool ended_ = false;
    termios saved_{};
};

// The Polish message of a read that failed, naming what was read.
std::string ReadFailure(const std::string& name, int errnum);

} // namespace morse
