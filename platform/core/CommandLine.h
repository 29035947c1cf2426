#pragma once
// The command line of both programs: --help and --version answer on
// standard output and end the program before any window or display is
// needed; a program that opens a file takes its name, and any other
// argument is ignored, with one line on standard error.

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

// The arguments of a program that opens one file: the file's name, as given,
// and the arguments it ignores. An argument starting with "-" is an option
// the program does not know, unless it comes after "--"; the first other
// argument names the file.
struct FileArgument {
    std::optional<std::string> File;
    std::vector<std::string> UnknownOptions;
    // Names after the first, which the program does not open.
    std::vector<std::string> OtherFiles;
};
FileArgument SortFileArgument(int argc, const char* const* argv);

// Writes what ReportIgnoredArguments writes for the unknown options, and a
// second line naming the files that are not opened; nothing when there are
// none.
void ReportIgnoredArguments(const FileArgument& arguments, const ProgramInfo& program, std::ostream& err);

} // namespace platform
