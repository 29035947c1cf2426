// The command line of the real programs, each run as a process of its own:
// --help and --version answer without a window or a display, other
// arguments are named once on standard error and the program starts as
// usual, and without arguments it starts as usual and says nothing.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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
    {"lifegame", LIFEGAME_PROGRAM, "Użycie: lifegame [--help | --version]\n", false},
    {"morsegen", MORSEGEN_PROGRAM, "Użycie: morsegen [--help | --version]\n", true},
};

struct Outcome {
    int Status = -1; // exit status, or 128 + signal
    std::string Out;
    std::string Err;
};

// Reads both pipes to their end while the child runs, so that neither can
// fill up and stall it.
void Drain(int outFd, int errFd, Outcome& outcome)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&outcome.Out, &outcome.Err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, 20000) <= 0)
            return;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// Whether the process has installed its SIGTERM handler, that is, is past
// its start-up and waiting in its event loop.
bool CatchesSigterm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    return false;
}

// Runs the program with these arguments and this environment (nothing
// inherited) in folder. With stopWhenReady, the program is asked to end
// with SIGTERM once it waits in its event loop, as a desktop session would.
Outcome RunProgram(const Program& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, bool stopWhenReady)
{
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        if (::chdir(SHIPPED_DATA_DIR) != 0)
            ::_exit(120);
        std::vector<char*> argv{const_cast<char*>(program.Path)};
        argv.reserve(arguments.size() + 2);
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        ::execve(program.Path, argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    std::thread stopper;
    if (stopWhenReady) {
        stopper = std::thread([pid] {
            for (int i = 0; i < 200 && !CatchesSigterm(pid); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // A little longer, so that a start-up error would have shown.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ::kill(pid, SIGTERM);
        });
    }
    Outcome outcome;
    Drain(outPipe[0], errPipe[0], outcome);
    if (stopper.joinable())
        stopper.join();
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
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
    const Outcome outcome = RunProgram(program, {"--kolor", "zielony", "-platform", "offscreen", "a\nb"}, Offscreen,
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
                                       ": pomijam nieznane argumenty: „--kolor” „zielony” „a?b” (spróbuj --help)"})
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

INSTANTIATE_TEST_SUITE_P(BothPrograms, CommandLine, ::testing::ValuesIn(Programs),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
