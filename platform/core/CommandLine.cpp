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

std::vector<std::string> IgnoredArguments(int argc, const char* const* argv)
{
    std::vector<std::string> ignored;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // Kept to one line whatever the argument holds.
        for (char& c : argument)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = '?';
        ignored.push_back(std::move(argument));
    }
    return ignored;
}

void ReportIgnoredArguments(int argc, const char* const* argv, const ProgramInfo& program, std::ostream& err)
{
    const std::vector<std::string> ignored = IgnoredArguments(argc, argv);
    if (ignored.empty())
        return;
    err << program.Name << ": pomijam nieznane argumenty:";
    for (const std::string& argument : ignored)
        err << " \u201E" << argument << "\u201D";
    err << " (spróbuj --help)\n" << std::flush;
}

} // namespace platform
