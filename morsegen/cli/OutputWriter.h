#pragma once
// Bytes for a descriptor (standard output), gathered into a small buffer and
// written when it fills or when flushed; a write that fails throws
// platform::Error saying what could not be written and why, so that a full
// disk or a closed output ends the command with one line and status 1.

#include <string>
#include <string_view>

namespace morse {

class OutputWriter {
public:
    // what names the output in the message: "Nie można wypisać <what>. …".
    OutputWriter(int descriptor, std::string what);

    void Append(std::string_view bytes);
    void Flush();

private:
    int descriptor_;
    std::string what_;
    std::string buffer_;
};

} // namespace morse
