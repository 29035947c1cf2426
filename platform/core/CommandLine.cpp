#include "CommandLine.h"

#include <string_view>
#include <utility>

namespace platform {

std::optional<int> AnswerInfoOptions(int argc, const char* const* argv, const ProgramInfo& program, std::ostream& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            out << program.Usage << std::flush;
            return 0;
        }
        if (argument == "--version") {
            out << program.Name << ' ' << ProgramVersion << '\n' << std::flush;
            return 0;
        }
    }
    return std::nullopt;
}

namespace {

// The argument as it is shown on one line of a report, whatever it holds.
std::string Shown(std::string argument)
{
    for (char& c : argument)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return argument;
}

void ReportLine(const char* what, const std::vector<std::string>& arguments, const ProgramInfo& program,
                const char* hint, std::ostream& err)
{
    if (arguments.empty())
        return;
    err << program.Name << ": " << what << ":";
    for (const std::string& argument : arguments)
        err << " \u201E" << Shown(argument) << "\u201D";
    err << hint << "\n" << std::flush;
}

} // namespace

std::vector<std::string> IgnoredArguments(int argc, const char* const* argv)
{
    std::vector<std::string> ignored;
    for (int i = 1; i < argc; ++i)
        ignored.push_back(Shown(argv[i]));
    return ignored;
}

void ReportIgnoredArguments(int argc, const char* const* argv, const ProgramInfo& program, std::ostream& err)
{
    ReportLine("pomijam nieznane argumenty", IgnoredArguments(argc, argv), program, " (spróbuj --help)", err);
}

FileArgument SortFileArgument(int argc, const char* const* argv)
{
    FileArgument sorted;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            sorted.UnknownOptions.emplace_back(argument);
        } else if (!sorted.File) {
            sorted.File.emplace(argument);
        } else {
            sorted.OtherFiles.emplace_back(argument);
        }
    }
    return sorted;
}

void ReportIgnoredArguments(const FileArgument& arguments, const ProgramInfo& program, std::ostream& err)
{
    ReportLine("pomijam nieznane argumenty", arguments.UnknownOptions, program, " (spróbuj --help)", err);
    ReportLine("otwieram tylko pierwszy plik, pomijam", arguments.OtherFiles, program, "", err);
}

} // namespace platform
