#pragma once
// The command line of both programs: --help and --version answer on
// standard output and end the program before any window or display is
// needed; any other argument is ignored, with one line on standard error.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Version.h"

namespace platform {

struct ProgramInfo {
    // The program's name, as typed to start it.
    const char* Name;
    // The text --help prints, ending with a line break.
    const char* Usage;
};

// Answers --help or --version, whichever comes first among the arguments:
// writes the usage or "<name> <version>" to out and gives the exit status
// 0. Gives nothing when neither is present: the program starts as usual.
std::optional<int> AnswerInfoOptions(int argc, const char* const* argv, const ProgramInfo& program, std::ostream& out);

// The arguments after the program's own name, which the program ignores,
// each with its control characters shown as "?".
std::vector<std::string> IgnoredArguments(int argc, const char* const* argv);

// Writes one line to err naming the ignored arguments; nothing when there
// are none.
void ReportIgnoredArguments(int argc, const char* const* argv, const ProgramInfo& program, std::ostream& err);

} // namespace platform
