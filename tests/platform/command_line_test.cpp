// The command line of the real programs, each run as a process of its own:
// --help and --version answer without a window or a display, lifegame opens
// the board file it is given, other arguments are named once on standard
// error and the program starts as usual, and without arguments it starts as
// usual and says nothing.

#include "ChildRun.h"
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Program {
    const char* Name;
    const char* Path;
    const char* UsageStart;
    // morsegen reads the words of its command line as text to encode, so an
    // option it does not know is a usage error instead of being ignored.
    bool RefusesUnknownOptions;
};

const Program Programs[] = {
    {"lifegame", LIFEGAME_PROGRAM, "Użycie: lifegame [--help | --version] [PLIK]\n", false},
    {"morsegen", MORSEGEN_PROGRAM, "Użycie: morsegen [-h | -V]\n", true},
};

using Outcome = ChildOutcome;

// Runs the program with these arguments and this environment (nothing
// inherited) in the folder of the shipped data files. With stopWhenReady, the program is asked to end
// with SIGTERM once it waits in its event loop, as a desktop session would.
Outcome RunProgram(const Program& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, bool stopWhenReady)
{
    ChildRun run;
    run.Program = program.Path;
    run.Arguments = arguments;
    run.Environment = environment;
    run.Folder = SHIPPED_DATA_DIR;
    run.StopWhenReady = stopWhenReady;
    return RunChild(run);
}

// An environment with no display at all, and Qt told to use X11: a program
// that tried to open a window would fail.
const std::vector<std::string> NoDisplay{"QT_QPA_PLATFORM=xcb", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
const std::vector<std::string> Offscreen{"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy", "LANG=C.UTF-8",
                                         "PATH=/usr/bin:/bin", "HOME=/nonexistent"};

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Lines the program itself wrote (not those of the toolkit's plugins).
std::vector<std::string> OwnLines(const Program& program, const std::string& err)
{
    std::vector<std::string> own;
    for (const std::string& line : LinesOf(err))
        if (line.rfind(std::string(program.Name) + ":", 0) == 0 || line.rfind("Błąd", 0) == 0)
            own.push_back(line);
    return own;
}

class CommandLine : public ::testing::TestWithParam<Program> {};

TEST_P(CommandLine, HelpAndVersionAnswerWithoutADisplay)
{
    const Program& program = GetParam();
    const std::string version = std::string(program.Name) + " " PROGRAM_VERSION "\n";
    struct Case {
        std::vector<std::string> Arguments;
        bool Help;
    };
    const Case cases[] = {
        {{"--help"}, true},
        {{"--version"}, false},
        {{"--version", "--help"}, false}, // the first of the two answers
        {{"-x", "--help", "plik"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments));
        const Outcome outcome = RunProgram(program, c.Arguments, NoDisplay, false);
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
        EXPECT_EQ(outcome.Err, "");
        if (c.Help) {
            EXPECT_EQ(outcome.Out.rfind(program.UsageStart, 0), 0u) << outcome.Out;
            EXPECT_NE(outcome.Out.find("--version"), std::string::npos);
            EXPECT_NE(outcome.Out.find("man 6 " + std::string(program.Name)), std::string::npos);
        } else {
            EXPECT_EQ(outcome.Out, version);
        }
    }
}

TEST_P(CommandLine, OtherArgumentsAreNamedOnOneLineAndIgnored)
{
    const Program& program = GetParam();
    // -platform is Qt's own option: taken by the toolkit, not reported.
    const Outcome outcome = RunProgram(program, {"--kolor", "-z", "-platform", "offscreen", "-a\nb"}, Offscreen,
                                       !program.RefusesUnknownOptions);
    if (program.RefusesUnknownOptions) {
        EXPECT_EQ(outcome.Status, 2) << outcome.Err;
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err, std::string(program.Name) + ": nieznana opcja „--kolor” (spróbuj --help)\n");
        return;
    }
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(OwnLines(program, outcome.Err),
              std::vector<std::string>{std::string(program.Name) +
                                       ": pomijam nieznane argumenty: „--kolor” „-z” „-a?b” (spróbuj --help)"})
        << outcome.Err;
}

TEST_P(CommandLine, WithoutArgumentsStartsAndSaysNothing)
{
    const Program& program = GetParam();
    const Outcome outcome = RunProgram(program, {}, Offscreen, true);
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, "");
    EXPECT_TRUE(OwnLines(program, outcome.Err).empty()) << outcome.Err;
}

// lifegame opens the first file named and names the others it leaves; a
// file it cannot open is reported, with its name, once the window is up.
TEST(LifegameCommandLine, OpensTheFirstFileAndReportsTheRest)
{
    const Program& lifegame = Programs[0];
    struct Case {
        std::vector<std::string> Arguments;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {{"shapes/statek.rle"}, {}},
        {{"--", "shapes/statek.rle"}, {}},
        {{"shapes/statek.rle", "shapes/barka.cells", "-x"},
         {"lifegame: pomijam nieznane argumenty: „-x” (spróbuj --help)",
          "lifegame: otwieram tylko pierwszy plik, pomijam: „shapes/barka.cells”"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments));
        const Outcome outcome = RunProgram(lifegame, c.Arguments, Offscreen, true);
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
        EXPECT_EQ(OwnLines(lifegame, outcome.Err), c.Lines) << outcome.Err;
    }

    const Outcome missing = RunProgram(lifegame, {"--", "-brak.rle"}, Offscreen, true);
    const std::vector<std::string> lines = OwnLines(lifegame, missing.Err);
    ASSERT_EQ(lines.size(), 1u) << missing.Err;
    EXPECT_EQ(lines[0].rfind("Błąd: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("-brak.rle"), std::string::npos) << lines[0];
}

TEST(FileArgument, TheFirstNameIsTheFileAndOptionsEndAtTwoDashes)
{
    struct Case {
        std::vector<const char*> Arguments;
        std::optional<std::string> File;
        std::vector<std::string> UnknownOptions;
        std::vector<std::string> OtherFiles;
    };
    const Case cases[] = {
        {{}, std::nullopt, {}, {}},
        {{"a.rle"}, "a.rle", {}, {}},
        {{"-x", "a.rle", "--y"}, "a.rle", {"-x", "--y"}, {}},
        {{"a.rle", "b.rle", "c.rle"}, "a.rle", {}, {"b.rle", "c.rle"}},
        // After "--" a name may start with "-"; a lone "-" is a name.
        {{"--", "-a.rle", "--"}, "-a.rle", {}, {"--"}},
        {{"-"}, "-", {}, {}},
        {{"--kolor", "--"}, std::nullopt, {"--kolor"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments));
        std::vector<const char*> argv{"lifegame"};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        const platform::FileArgument sorted = platform::SortFileArgument(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(sorted.File, c.File);
        EXPECT_EQ(sorted.UnknownOptions, c.UnknownOptions);
        EXPECT_EQ(sorted.OtherFiles, c.OtherFiles);
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, CommandLine, ::testing::ValuesIn(Programs),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
