// morsegen as a tool of the shell, the built program run as a child process
// whose input stays open as long as the test likes: the code of each line
// comes out while the rest is still to come; memory stays flat however much
// flows through; every failure ends with its status and one line; SIGINT
// and SIGTERM stop it at once (the sound too, through the real PulseAudio
// server of the ctest fixture) and give the terminal back as it was; what
// cannot be sent is skipped with one warning per character; --decode turns
// the code back into text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::string> BaseEnvironment()
{
    return {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "HOME=/nonexistent", "QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy"};
}

// morsegen running as a child: its standard input a pipe the test writes
// (or a descriptor the test gives), its standard output and error pipes the
// test reads whenever it likes.
class LiveMorsegen {
public:
    struct Setup {
        Setup(std::vector<std::string> arguments, std::vector<std::string> environment = BaseEnvironment(),
              std::optional<int> input = std::nullopt, std::string outputFile = {})
            : Arguments(std::move(arguments)),
              Environment(std::move(environment)),
              Input(input),
              OutputFile(std::move(outputFile))
        {
        }

        std::vector<std::string> Arguments;
        std::vector<std::string> Environment;
        // Standard input instead of the pipe (a folder, a terminal); -2 closes it.
        std::optional<int> Input;
        // Where standard output goes instead of the pipe.
        std::string OutputFile;
        std::string Folder = SHIPPED_DATA_DIR;
    };

    explicit LiveMorsegen(const Setup& setup)
    {
        int in[2], out[2], err[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> argvStrings{MORSEGEN_PROGRAM};
        argvStrings.insert(argvStrings.end(), setup.Arguments.begin(), setup.Arguments.end());
        std::vector<char*> argv;
        argv.reserve(argvStrings.size() + 1);
        for (std::string& s : argvStrings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = setup.Environment;
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (std::string& s : environment)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (setup.Input == -2)
                ::close(0);
            else
                ::dup2(setup.Input ? *setup.Input : in[0], 0);
            const int output = setup.OutputFile.empty() ? out[1] : ::open(setup.OutputFile.c_str(), O_WRONLY);
            ::dup2(output, 1);
            ::dup2(err[1], 2);
            if (::chdir(setup.Folder.c_str()) != 0)
                ::_exit(120);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
        ::fcntl(in_, F_SETFL, O_NONBLOCK);
    }

    ~LiveMorsegen()
    {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {in_, out_, err_})
            if (fd >= 0)
                ::close(fd);
    }

    LiveMorsegen(const LiveMorsegen&) = delete;
    LiveMorsegen& operator=(const LiveMorsegen&) = delete;

    pid_t Pid() const { return pid_; }

    // Writes as much of the text as the pipe takes now; what is left.
    std::size_t Feed(std::string_view text)
    {
        const ssize_t written = ::write(in_, text.data(), text.size());
        return written > 0 ? text.size() - static_cast<std::size_t>(written) : text.size();
    }

    void Write(std::string_view text)
    {
        while (!text.empty()) {
            const std::size_t left = Feed(text);
            text.remove_prefix(text.size() - left);
            if (left > 0)
                std::this_thread::sleep_for(1ms);
        }
    }

    void CloseInput()
    {
        ::close(in_);
        in_ = -1;
    }

    // Reads standard output until it holds the text or the time is up;
    // what it holds.
    const std::string& OutputUntil(std::string_view expected, std::chrono::milliseconds limit)
    {
        const auto end = Clock::now() + limit;
        while (out.find(expected) == std::string::npos && Clock::now() < end)
            Pump(out_, out, 10);
        return out;
    }

    // Reads standard output and throws it away while the time lasts.
    std::size_t Discard(std::chrono::milliseconds limit)
    {
        std::size_t total = 0;
        const auto end = Clock::now() + limit;
        std::string chunk;
        while (Clock::now() < end) {
            chunk.clear();
            Pump(out_, chunk, 10);
            total += chunk.size();
        }
        return total;
    }

    // Reads standard output to its end, throwing it away; how much there was.
    std::size_t DiscardToEnd()
    {
        std::size_t total = 0;
        std::string chunk;
        while (Pump(out_, chunk, 100)) {
            total += chunk.size();
            chunk.clear();
        }
        return total;
    }

    void Signal(int number) { ::kill(pid_, number); }

    // Waits for the end, reading both outputs; the status, or 128 + the signal.
    int Wait()
    {
        if (in_ >= 0)
            CloseInput();
        while (out_ >= 0 || err_ >= 0) {
            if (out_ >= 0 && !Pump(out_, out, 20))
                Close(out_);
            if (err_ >= 0 && !Pump(err_, err, 20))
                Close(err_);
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid_, &status, 0, &usage);
        PeakKilobytes = usage.ru_maxrss;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }

    std::string out;
    std::string err;
    long PeakKilobytes = 0;

private:
    // Reads what is there within the time; false at the end of the pipe.
    static bool Pump(int fd, std::string& sink, int milliseconds)
    {
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, milliseconds) <= 0)
            return true;
        char buffer[65536];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            sink.append(buffer, static_cast<std::size_t>(got));
        return got > 0 || (got < 0 && errno == EINTR);
    }

    static void Close(int& fd)
    {
        ::close(fd);
        fd = -1;
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    int status_ = -1;
};

// Runs to the end with the input given and closed.
struct Ended {
    int Status;
    std::string Out;
    std::string Err;
};

Ended RunWith(const LiveMorsegen::Setup& setup, std::string_view input = {})
{
    LiveMorsegen child(setup);
    child.Write(input);
    const int status = child.Wait();
    return {status, child.out, child.err};
}

std::size_t Lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandStream, EachLineComesOutWhileTheInputStaysOpen)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-"}, {"--slash", "-"}, {"--decode", "-"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const bool decode = arguments.front() == "--decode";
        LiveMorsegen child{LiveMorsegen::Setup(arguments)};
        // Let the program start before the clock runs.
        std::this_thread::sleep_for(300ms);
        const auto sent = Clock::now();
        child.Write(decode ? "... --- ...\n" : "SOS\n");
        const bool slash = arguments.front() == "--slash";
        const std::string first = decode ? "SOS\n" : slash ? ".../---/.../\n" : "... --- ... \n";
        EXPECT_EQ(child.OutputUntil(first, 2000ms), first);
        EXPECT_LT(Clock::now() - sent, 500ms);
        // The next line comes out on its own, too.
        child.Write(decode ? ". " : "E");
        child.Write("\n");
        const std::string second = decode ? "E\n" : slash ? "./\n" : ". \n";
        EXPECT_EQ(child.OutputUntil(first + second, 2000ms), first + second);
        EXPECT_EQ(child.Wait(), 0) << child.err;
        EXPECT_EQ(child.err, "");
    }
}

// The peak resident memory of the child, read by wait4 once it has ended:
// under the bound the manual page states, and above a run that encodes one
// word by far less than holding the text, the code or the sound would take.
// A build with AddressSanitizer measures the sanitizer as much as the
// program: there only the growth counts, with freed memory given back at
// once rather than held in quarantine.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
constexpr bool Sanitized = __has_feature(address_sanitizer);
#else
constexpr bool Sanitized = false;
#endif
constexpr long MemoryBoundKilobytes = 64 * 1024;
constexpr long GrowthBoundKilobytes = 16 * 1024;

std::vector<std::string> MeasuredEnvironment()
{
    std::vector<std::string> environment = BaseEnvironment();
    environment.emplace_back("ASAN_OPTIONS=quarantine_size_mb=0");
    return environment;
}

TEST(CommandStream, MemoryStaysFlatWhateverFlowsThrough)
{
    LiveMorsegen word({{"SOS"}, MeasuredEnvironment()});
    ASSERT_EQ(word.Wait(), 0) << word.err;
    const long baseline = word.PeakKilobytes;
    const auto expectFlat = [&](long peak) {
        EXPECT_LT(peak - baseline, GrowthBoundKilobytes) << "baseline " << baseline << " kB";
        if (!Sanitized) {
            EXPECT_LT(peak, MemoryBoundKilobytes);
        }
    };
    // One line of 2 MB, no line break anywhere: its code is 9 MB.
    {
        std::string line;
        for (int i = 0; line.size() < 2'000'000; ++i)
            line += static_cast<char>('A' + i % 26);
        LiveMorsegen child({{"-"}, MeasuredEnvironment()});
        std::thread feeder([&] {
            child.Write(line);
            child.CloseInput();
        });
        const std::size_t total = child.DiscardToEnd();
        feeder.join();
        EXPECT_EQ(child.Wait(), 0) << child.err;
        EXPECT_GT(total, 8'000'000u);
        expectFlat(child.PeakKilobytes);
    }
    // Sound to standard output at 100 words a minute, fed for three seconds:
    // gigabytes of sound for the text if it were all kept.
    {
        LiveMorsegen child({{"--out=-", "--wpm=100", "-"}, MeasuredEnvironment()});
        std::string words;
        for (int i = 0; i < 1000; ++i)
            words += "PARIS PARIS\n";
        std::size_t received = 0;
        const auto end = Clock::now() + 3s;
        std::string_view pending;
        while (Clock::now() < end) {
            if (pending.empty())
                pending = words;
            pending.remove_prefix(pending.size() - child.Feed(pending));
            received += child.Discard(20ms);
        }
        child.Signal(SIGTERM);
        child.out.clear();
        EXPECT_EQ(child.Wait(), 143) << child.err;
        EXPECT_GT(received, 10'000'000u);
        expectFlat(child.PeakKilobytes);
    }
}

TEST(CommandStream, EachFailureEndsWithItsStatusAndOneLine)
{
    const fs::path folder = fs::path(::testing::TempDir()) / ("morsegen-stream-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path unreadable = folder / "secret.txt";
    std::ofstream(unreadable) << "SOS\n";
    fs::permissions(unreadable, fs::perms::none);
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);

    std::vector<std::string> noServer = BaseEnvironment();
    noServer.erase(std::remove(noServer.begin(), noServer.end(), "SDL_AUDIODRIVER=dummy"), noServer.end());
    noServer.push_back("SDL_AUDIODRIVER=nonexistent");
    noServer.push_back("PULSE_SERVER=unix:" + (folder / "no-server").string());

    struct Case {
        const char* Name;
        LiveMorsegen::Setup Setup;
        int Status;
        std::string Says;
    };
    const Case cases[] = {
        {"standard input a folder",
         {{"-"}, BaseEnvironment(), directory},
         1,
         "Nie można odczytać standardowego wejścia. To jest katalog, a nie plik."},
        {"standard input closed",
         {{"-"}, BaseEnvironment(), -2},
         1,
         "Nie można odczytać standardowego wejścia. Nieprawidłowy deskryptor pliku."},
        {"a file that cannot be read", {{"-f", unreadable.string()}}, 1, "Brak dostępu."},
        {"a file missing", {{"--file", (folder / "none.txt").string()}}, 1, "Nie ma takiego pliku ani katalogu."},
        {"a folder as the file", {{"-f", folder.string()}}, 1, "To jest katalog, a nie plik."},
        {"code to a full disk",
         {{"SOS"}, BaseEnvironment(), {}, "/dev/full"},
         1,
         "Nie można wypisać kodu na standardowe wyjście. Brak miejsca na dysku."},
        {"decoded text to a full disk",
         {{"--decode", "..."}, BaseEnvironment(), {}, "/dev/full"},
         1,
         "Brak miejsca na dysku."},
        {"sound to a full disk",
         {{"--out=-", "--wpm=20", "SOS"}, BaseEnvironment(), {}, "/dev/full"},
         1,
         "Nie można wypisać dźwięku na standardowe wyjście. Brak miejsca na dysku."},
        {"no sound server", {{"--play", "SOS"}, noServer}, 1, ""},
        {"unsendable with --strict", {{"--strict", "A#B"}}, 1, "„#”"},
        {"unknown code with --strict", {{"--decode", "--strict", "........."}}, 1, "........."},
        {"a usage error", {{"--wpm", "101", "--play", "SOS"}}, 2, "od 5 do 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Permissions do not keep root out.
        if (c.Setup.Arguments.back() == unreadable.string() && ::geteuid() == 0)
            continue;
        const Ended ended = RunWith(c.Setup);
        EXPECT_EQ(ended.Status, c.Status);
        EXPECT_EQ(Lines(ended.Err), 1u) << ended.Err;
        EXPECT_EQ(ended.Err.rfind("morsegen", 0), 0u) << ended.Err;
        EXPECT_NE(ended.Err.find(c.Says), std::string::npos) << ended.Err;
        // Nothing printed where the sound device is missing: the code is not
        // half a result.
        if (std::string(c.Name) == "no sound server") {
            EXPECT_EQ(ended.Out, "");
        }
    }
    ::close(directory);
    fs::permissions(unreadable, fs::perms::owner_all);
    fs::remove_all(folder);
}

// SIGINT and SIGTERM end the command with 128 + the signal, at once, while
// it waits for input and while it plays (through the fixture's PulseAudio
// server when the test has one, else SDL's dummy driver).
TEST(CommandStream, SignalsEndTheCommandAtOnceWithTheirStatus)
{
    std::vector<std::string> playing = BaseEnvironment();
    if (const char* server = std::getenv("PULSE_SERVER")) {
        playing.erase(std::remove(playing.begin(), playing.end(), "SDL_AUDIODRIVER=dummy"), playing.end());
        playing.push_back("SDL_AUDIODRIVER=pulseaudio");
        playing.push_back(std::string("PULSE_SERVER=") + server);
    }
    struct Case {
        const char* Name;
        LiveMorsegen::Setup Setup;
        std::string Input;
        std::string Before;
        int Signal;
    };
    const Case cases[] = {
        {"waiting for input", {{"-"}}, "", "", SIGINT},
        {"waiting for input", {{"-"}}, "E\n", ". \n", SIGTERM},
        // 24 seconds of sound.
        {"playing",
         {{"--play", "--wpm=5", "PARIS", "PARIS"}, playing},
         "",
         ".--. .- .-. .. ...  .--. .- .-. .. ... \n",
         SIGINT},
        {"playing standard input",
         {{"--play", "--wpm=5", "-"}, playing},
         "PARIS PARIS\n",
         ".--. .- .-. .. ...  .--. .- .-. .. ... \n",
         SIGTERM},
        {"writing sound", {{"--out=-", "--wpm=5", "-"}}, "", "", SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + ::strsignal(c.Signal));
        LiveMorsegen child(c.Setup);
        child.Write(c.Input);
        if (!c.Before.empty()) {
            EXPECT_EQ(child.OutputUntil(c.Before, 3000ms), c.Before);
        }
        std::this_thread::sleep_for(700ms);
        const auto signalled = Clock::now();
        child.Signal(c.Signal);
        EXPECT_EQ(child.Wait(), 128 + c.Signal) << child.err;
        EXPECT_LT(Clock::now() - signalled, 500ms);
        EXPECT_EQ(child.err.find("morsegen"), std::string::npos) << child.err;
    }
}

// Playing what is typed at a terminal, key by key: the terminal's line
// editing is switched off while it runs and back on after it, whether the
// input ends with Ctrl+D or Ctrl+C ends the program.
TEST(CommandStream, TerminalIsGivenBackAsItWas)
{
    for (const int signal : {0, SIGINT}) {
        SCOPED_TRACE(signal == 0 ? "Ctrl+D" : "SIGINT");
        int controller = -1;
        int terminal = -1;
        ASSERT_EQ(::openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
        termios before{};
        ASSERT_EQ(::tcgetattr(terminal, &before), 0);
        LiveMorsegen child({{"--play", "--wpm=40", "-"}, BaseEnvironment(), terminal});
        // Switched to reading key by key once the program runs.
        termios during{};
        for (int i = 0; i < 200; ++i) {
            ::tcgetattr(terminal, &during);
            if ((during.c_lflag & ICANON) == 0)
                break;
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(during.c_lflag & ICANON, 0u);
        EXPECT_NE(during.c_lflag & ECHO, 0u);
        // Keys without a line end: each sounds at once; the line's code
        // comes when Enter is pressed.
        ASSERT_EQ(::write(controller, "EE", 2), 2);
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(child.out, "");
        ASSERT_EQ(::write(controller, "\n", 1), 1);
        EXPECT_EQ(child.OutputUntil(". . \n", 2000ms), ". . \n");
        if (signal == 0) {
            const char endOfFile = static_cast<char>(before.c_cc[VEOF]);
            ASSERT_EQ(::write(controller, "T", 1), 1);
            ASSERT_EQ(::write(controller, &endOfFile, 1), 1);
            EXPECT_EQ(child.Wait(), 0) << child.err;
            EXPECT_EQ(child.out, ". . \n- \n");
        } else {
            child.Signal(signal);
            EXPECT_EQ(child.Wait(), 130) << child.err;
        }
        termios after{};
        ASSERT_EQ(::tcgetattr(terminal, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
        ::close(controller);
        ::close(terminal);
    }
}

TEST(CommandStream, WarnsOncePerCharacterThatCannotBeSentAndSkipsIt)
{
    struct Case {
        std::vector<std::string> Arguments;
        std::string Input;
        std::string Out;
        std::vector<std::string> Warnings;
    };
    const Case cases[] = {
        // Skipped, not a gap: "A#B" is "AB".
        {{"A#B"}, "", ".- -... \n", {"wiersz 1, kolumna 2: znak „#”"}},
        // Each character once, at its first place; lines and columns count
        // the characters a reader sees.
        {{"-"},
         "a%b%\nżó%#\n",
         ".- -... \n--..- ---. \n",
         {"wiersz 1, kolumna 2: znak „%”", "wiersz 2, kolumna 4: znak „#”"}},
        // The window's table on request: the Polish letters have no code.
        {{"--alphabet=itu", "--slash", "Łódź?"},
         "",
         "-../\n",
         {"kolumna 1: znak „Ł”", "kolumna 2: znak „ó”", "kolumna 4: znak „ź”", "kolumna 5: znak „?”"}},
        // A letter with a combining mark is one character.
        {{"--slash", "q\u0301q"}, "", "--.-/\n", {"kolumna 1: znak „q\u0301”"}},
        // A byte that is not UTF-8 is shown by its value.
        {{"--slash", "-"},
         "E\xff"
         "E\n",
         "././\n",
         {"kolumna 2: bajt \\xFF"}},
        // --quiet says nothing.
        {{"--quiet", "A#B"}, "", ".- -... \n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments) + " input " + ::testing::PrintToString(c.Input));
        const Ended ended = RunWith({c.Arguments}, c.Input);
        EXPECT_EQ(ended.Status, 0);
        EXPECT_EQ(ended.Out, c.Out);
        EXPECT_EQ(Lines(ended.Err), c.Warnings.size()) << ended.Err;
        std::size_t at = 0;
        for (const std::string& warning : c.Warnings) {
            at = ended.Err.find(warning, at);
            EXPECT_NE(at, std::string::npos) << warning << " in " << ended.Err;
        }
    }
}

TEST(CommandStream, DecodesMorseTextBackIntoText)
{
    struct Case {
        std::vector<std::string> Arguments;
        std::string Input;
        std::string Out;
        std::size_t Warnings;
    };
    const Case cases[] = {
        {{"--decode", "...", "---", "..."}, "", "SOS\n", 0},
        {{"-d", "-"}, "... --- ...\n.--. .- .-. .. ...\n", "SOS\nPARIS\n", 0},
        // The code morsegen prints reads back, either separator.
        {{"-d", "-"}, ".../---/...//.../---/.../\n", "SOS SOS\n", 0},
        {{"-d", "-"}, "... ---  ...\n", "SO S\n", 0},
        // An unknown code is a question mark and one warning.
        {{"--decode", "-"}, "... -------- ...\n", "S?S\n", 1},
        {{"--decode", "--quiet", "-"}, "--------\n", "?\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments) + " input " + ::testing::PrintToString(c.Input));
        const Ended ended = RunWith({c.Arguments}, c.Input);
        EXPECT_EQ(ended.Status, 0);
        EXPECT_EQ(ended.Out, c.Out);
        EXPECT_EQ(Lines(ended.Err), c.Warnings) << ended.Err;
    }
}

// What the program writes as sound it reads back as text, in each format
// and at each speed and spacing, every sign of the text and a prosign in it.
TEST(CommandStream, DecodesItsOwnRecordingsBackIntoText)
{
    char folderTemplate[] = "/tmp/morsegen-decode-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const fs::path folder = folderTemplate;
    const std::string text = "CQ DE SP5ZAŻ 599 <SK>";
    struct Case {
        const char* File;
        std::vector<std::string> Speed;
    };
    const Case cases[] = {
        {"a.wav", {"-w", "20"}},
        {"b.flac", {"--wpm=60"}},
        {"c.ogg", {"-w", "25", "--farnsworth=12"}},
        {"d.wav", {"-w", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string path = (folder / c.File).string();
        std::vector<std::string> write = {"-o", path};
        write.insert(write.end(), c.Speed.begin(), c.Speed.end());
        write.push_back(text);
        const Ended written = RunWith({write});
        ASSERT_EQ(written.Status, 0) << written.Err;
        const Ended read = RunWith({{"--decode", path}});
        EXPECT_EQ(read.Status, 0) << read.Err;
        EXPECT_EQ(read.Out, "CQ DE SP5ZAŻ 599 <SK>\n");
        EXPECT_EQ(read.Err, "");
    }
    // Not a sound file: one line naming it, status 1.
    const std::string notSound = (folder / "text.wav").string();
    std::ofstream(notSound) << "... --- ...\n";
    const Ended refused = RunWith({{"--decode", notSound}});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(Lines(refused.Err), 1u) << refused.Err;
    EXPECT_NE(refused.Err.find(notSound), std::string::npos) << refused.Err;
    fs::remove_all(folder);
}

} // namespace
