// morsegen used from the shell, the built program run as a child process:
// the code it prints for words and for standard input, with both alphabets
// and separators; usage errors and the forms options take; the WAV files it
// writes, measured against the standard timing and compared with the
// window's sound files; a write that fails leaving nothing behind, one that
// keeps what the user set, and --wav=- on standard output; --play through
// the window's sound path (SDL's disk driver records it); the window started
// with the full alphabet.

#include "ChildRun.h"
#include "WavDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Outcome = ChildOutcome;

struct Run {
    Run(std::vector<std::string> arguments, std::string input = {}, std::vector<std::string> environment = {},
        long fileSizeLimit = -1, bool stopWhenReady = false)
        : Arguments(std::move(arguments)),
          Input(std::move(input)),
          Environment(std::move(environment)),
          FileSizeLimit(fileSizeLimit),
          StopWhenReady(stopWhenReady)
    {
    }

    std::vector<std::string> Arguments;
    std::string Input;
    // Nothing inherited; without one, an environment with no display.
    std::vector<std::string> Environment;
    // The largest file the child may write (RLIMIT_FSIZE), as a full disk.
    long FileSizeLimit;
    // Ends the program with SIGTERM once it waits in its event loop.
    bool StopWhenReady;
    // The working directory, where the data files are looked for first.
    std::string Folder = SHIPPED_DATA_DIR;
    // When set, the file that standard output goes to instead of Out.
    std::string OutputFile;
};

const std::vector<std::string> NoDisplay{"QT_QPA_PLATFORM=xcb", "LANG=C.UTF-8", "PATH=/usr/bin:/bin",
                                         "SDL_AUDIODRIVER=dummy", "HOME=/nonexistent"};

// Runs morsegen in the folder of the shipped data files, feeding it the input.
Outcome RunMorsegen(const Run& run)
{
    ChildRun child;
    child.Program = MORSEGEN_PROGRAM;
    child.Arguments = run.Arguments;
    child.Environment = run.Environment.empty() ? NoDisplay : run.Environment;
    child.Folder = run.Folder;
    child.Input = run.Input;
    child.FileSizeLimit = run.FileSizeLimit;
    child.StopWhenReady = run.StopWhenReady;
    child.OutputFile = run.OutputFile;
    return RunChild(child);
}

// A fresh folder for the files a test writes, removed afterwards.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "morsegen-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<fs::path> FilesInFolder() const { return {fs::directory_iterator(folder), fs::directory_iterator()}; }

    fs::path folder;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Little(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The samples of a WAV file as morsegen writes it: its format chunk is
// checked to be exactly 48 kHz, 16-bit, mono PCM, and the lengths to be
// those the file has. Other chunks (a JUNK chunk kept free for a longer
// header) may come between.
std::vector<std::int16_t> WrittenSamples(const fs::path& path)
{
    const std::string bytes = ReadFile(path);
    EXPECT_GE(bytes.size(), 44u);
    if (bytes.size() < 44)
        return {};
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    bool format = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t length = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            format = true;
            EXPECT_EQ(length, 16u);
            EXPECT_EQ(Little(bytes, body, 2), 1u);         // PCM
            EXPECT_EQ(Little(bytes, body + 2, 2), 1u);     // mono
            EXPECT_EQ(Little(bytes, body + 4, 4), 48000u); // rate
            EXPECT_EQ(Little(bytes, body + 8, 4), 96000u); // bytes a second
            EXPECT_EQ(Little(bytes, body + 12, 2), 2u);
            EXPECT_EQ(Little(bytes, body + 14, 2), 16u);
        } else if (id == "data") {
            EXPECT_TRUE(format) << "no format chunk before the samples";
            EXPECT_EQ(length, bytes.size() - body);
            std::vector<std::int16_t> samples;
            for (std::size_t sample = body; sample + 1 < bytes.size(); sample += 2)
                samples.push_back(static_cast<std::int16_t>(Little(bytes, sample, 2)));
            return samples;
        }
        at = body + length + (length & 1u);
    }
    ADD_FAILURE() << "no data chunk";
    return {};
}

// A tone's start and end, in milliseconds from the start of the file: the
// samples that are not silent, runs of silence shorter than a millisecond
// (a sine's zero crossings) included.
struct Tone {
    double On;
    double Off;
};

std::vector<Tone> Tones(const std::vector<std::int16_t>& samples)
{
    constexpr std::size_t MinGap = 48;
    std::vector<Tone> tones;
    std::size_t lastSound = 0;
    bool inTone = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0)
            continue;
        if (!inTone || i - lastSound > MinGap) {
            if (inTone)
                tones.back().Off = (lastSound + 1) / 48.0;
            tones.push_back({i / 48.0, 0.0});
            inTone = true;
        }
        lastSound = i;
    }
    if (inTone)
        tones.back().Off = (lastSound + 1) / 48.0;
    return tones;
}

// The tones the code text should give, in milliseconds, for a unit and the
// two gaps between characters and words.
std::vector<Tone> ExpectedTones(const std::string& morseText, double unit, double charGap, double wordGap)
{
    std::vector<Tone> tones;
    double at = 0.0;
    double pendingGap = 0.0;
    bool afterCode = false;
    for (char symbol : morseText) {
        if (symbol == '.' || symbol == '-') {
            at += pendingGap;
            const double length = symbol == '.' ? unit : 3 * unit;
            tones.push_back({at, at + length});
            at += length;
            pendingGap = unit;
            afterCode = true;
        } else {
            pendingGap = afterCode ? charGap : wordGap;
            afterCode = false;
        }
    }
    return tones;
}

void ExpectTonesNear(const std::vector<Tone>& measured, const std::vector<Tone>& expected)
{
    ASSERT_EQ(measured.size(), expected.size());
    // The first tone's start is the origin: its edge's first audible sample
    // lies a little after the nominal start, as does every other's. Each
    // edge is centred on its keying instant, so what is heard of a tone
    // lasts its keyed length and one edge (5 ms) more.
    constexpr double Edge = 5.0;
    const double origin = measured.front().On - expected.front().On;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("tone " + std::to_string(i));
        EXPECT_NEAR(measured[i].On - origin, expected[i].On, 1.0);
        EXPECT_NEAR(measured[i].Off - origin, expected[i].Off + Edge, 1.0);
    }
}

std::vector<std::int16_t> DecodedDataFile(const std::string& name)
{
    const std::string bytes = ReadFile(fs::path(SHIPPED_DATA_DIR) / name);
    std::vector<std::int16_t> samples;
    std::string reason;
    EXPECT_TRUE(platform::DecodeWav(bytes, samples, reason)) << name << ": " << reason;
    return samples;
}

TEST_F(CommandLine, PrintsTheCodeOfTheWordsOrOfStandardInput)
{
    struct Case {
        std::vector<std::string> Arguments;
        std::string Input;
        std::string Out;
    };
    const Case cases[] = {
        // The window's worked examples, with either separator.
        {{"SOS"}, "", "... --- ... \n"},
        {{"--slash", "sos"}, "", ".../---/.../\n"},
        {{"Tekst"}, "", "- . -.- ... - \n"},
        {{"SOS", "SOS"}, "", "... --- ...  ... --- ... \n"},
        {{"--slash", "SOS SOS"}, "", ".../---/...//.../---/.../\n"},
        {{"--slash", "OJTJ "}, "", "---/.---/-/.---//\n"},
        {{"A1", "0Zz"}, "", ".- .----  ----- --.. --.. \n"},
        // The full alphabet by default on the command line.
        {{"--slash", "Łódź?"}, "", ".-..-/---./-../--..-./..--../\n"},
        // Options and words in any order; "--" ends the options, so a text
        // may start with a dash.
        {{"SOS", "--slash"}, "", ".../---/.../\n"},
        {{"--slash", "--", "-x"}, "", "-....-/-..-/\n"},
        // Standard input and a file: a line of code for each line of text,
        // the last one ended even without its line break; nothing for nothing.
        {{"-"}, "SOS\n", "... --- ... \n"},
        {{"--slash", "-"}, "ab\nc", ".-/-.../\n-.-./\n"},
        {{"-"}, "SOS\n\nE\n", "... --- ... \n\n. \n"},
        {{"-"}, "", ""},
        {{"-f", "text.txt"}, "", "... --- ... \n-- --- .-. ... . \n"},
        {{"--file=text.txt", "--slash"}, "", ".../---/.../\n--/---/.-./..././\n"},
        {{"-"}, "Żółw\n", "--..- ---. .-..- .-- \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments) + " input " + ::testing::PrintToString(c.Input));
        std::ofstream(folder / "text.txt") << "SOS\nMORSE";
        ::Run run({c.Arguments, c.Input});
        run.Folder = folder.string();
        const Outcome outcome = RunMorsegen(run);
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
        EXPECT_EQ(outcome.Out, c.Out);
        EXPECT_EQ(outcome.Err, "");
    }
}

TEST_F(CommandLine, FullAlphabetGivesEverySignItsCode)
{
    const std::vector<std::pair<std::string, std::string>> table = {
        {".", ".-.-.-"},
        {",", "--..--"},
        {":", "---..."},
        {"?", "..--.."},
        {"'", ".----."},
        {"-", "-....-"},
        {"/", "-..-."},
        {"(", "-.--."},
        {")", "-.--.-"},
        {"\"", ".-..-."},
        {"=", "-...-"},
        {"+", ".-.-."},
        {"@", ".--.-."},
        {"<AR>", ".-.-."},
        {"<SK>", "...-.-"},
        {"<BT>", "-...-"},
        {"<KN>", "-.--."},
        {"<AS>", ".-..."},
        {"<VE>", "...-."},
        {"<HH>", "........"},
        {"<ar>", ".-.-."},
        {"Ą", ".-.-"},
        {"ą", ".-.-"},
        {"Ć", "-.-.."},
        {"ć", "-.-.."},
        {"Ę", "..-.."},
        {"ę", "..-.."},
        {"Ł", ".-..-"},
        {"ł", ".-..-"},
        {"Ń", "--.--"},
        {"ń", "--.--"},
        {"Ó", "---."},
        {"ó", "---."},
        {"Ś", "...-..."},
        {"ś", "...-..."},
        {"Ź", "--..-."},
        {"ź", "--..-."},
        {"Ż", "--..-"},
        {"ż", "--..-"},
        {"A", ".-"},
        {"9", "----."},
        {"É", "..-.."},
        {"é", "..-.."},
        {"×", "-..-"},
        {"!", "-.-.--"},
        {"&", ".-..."},
        {";", "-.-.-."},
        {"$", "...-..-"},
        {"_", "..--.-"},
        {"<CT>", "-.-.-"},
        {"<KA>", "-.-.-"},
        {"<SN>", "...-."},
        // A decomposed letter is composed first; any letters in angle
        // brackets are a prosign.
        {"Z\u0307", "--..-"},
        {"<XY>", "-..--.--"},
    };
    std::string text;
    std::string expectedFull;
    for (const auto& [sign, code] : table) {
        text += sign;
        expectedFull += code + "/";
    }
    // The full alphabet is the command line's default.
    for (const std::vector<std::string>& alphabet : {std::vector<std::string>{"--alphabet=full"}, {}}) {
        std::vector<std::string> arguments{"--slash", text};
        arguments.insert(arguments.begin(), alphabet.begin(), alphabet.end());
        const Outcome full = RunMorsegen({arguments});
        EXPECT_EQ(full.Status, 0) << full.Err;
        EXPECT_EQ(full.Out, expectedFull + "\n");
        EXPECT_EQ(full.Err, "");
    }

    // The window's table on request: digits and letters alone, the rest
    // skipped with a warning each.
    const Outcome itu = RunMorsegen({{"--slash", "--alphabet=itu", ".<AR>Ą9"}});
    EXPECT_EQ(itu.Out, ".-/.-./----./\n");
    EXPECT_EQ(std::count(itu.Err.begin(), itu.Err.end(), '\n'), 4) << itu.Err;
}

TEST_F(CommandLine, UsageErrorsSayWhatIsWrongAndEndWithStatusTwo)
{
    struct Case {
        std::vector<std::string> Arguments;
        std::string Says;
    };
    const Case cases[] = {
        {{"--kolor", "SOS"}, "nieznana opcja „--kolor”"},
        {{"-x", "SOS"}, "nieznana opcja „-x”"},
        {{"-px", "SOS"}, "nieznana opcja „-x”"},
        {{"SOS", "--out"}, "opcja --out wymaga wartości"},
        {{"SOS", "-w"}, "opcja -w wymaga wartości"},
        {{"--wav=", "SOS"}, "opcja --out wymaga nazwy pliku"},
        {{"-f", "", "SOS"}, "opcja --file wymaga nazwy pliku"},
        {{"--slash=tak", "SOS"}, "opcja --slash nie przyjmuje wartości"},
        {{"--alphabet=pl", "SOS"}, "opcja --alphabet przyjmuje „itu” albo „full”, a nie „pl”"},
        {{"--out=a.wav", "--format=aiff", "SOS"},
         "opcja --format przyjmuje wav, flac, ogg, opus albo mp3, a nie „aiff”"},
        {{"--format=wav", "SOS"}, "opcja --format działa tylko z --out"},
        {{"--play", "--wpm=4", "SOS"}, "opcja --wpm przyjmuje liczbę od 5 do 100, a nie „4”"},
        {{"--play", "-w", "101", "SOS"}, "od 5 do 100, a nie „101”"},
        {{"--play", "--wpm=20x", "SOS"}, "a nie „20x”"},
        {{"--play", "--wpm=20", "--tone=299", "SOS"}, "opcja --tone przyjmuje liczbę od 300 do 1500, a nie „299”"},
        {{"--play", "--wpm=20", "-t", "1501", "SOS"}, "a nie „1501”"},
        {{"--play", "--farnsworth=10", "SOS"}, "opcja --farnsworth wymaga --wpm"},
        {{"--play", "--wpm=20", "--farnsworth=20", "SOS"}, "wymaga M mniejszego niż --wpm"},
        {{"--play", "--tone=800", "SOS"}, "opcja --tone wymaga --wpm"},
        {{"--wpm=20", "SOS"}, "działają tylko z --out albo --play"},
        {{"--wav=a.wav"}, "wymagają tekstu"},
        {{"--slash"}, "wymagają tekstu"},
        {{"--quiet"}, "wymagają tekstu"},
        {{"-", "SOS"}, "tylko jedno z nich"},
        {{"-f", "a.txt", "-"}, "tylko jedno z nich"},
        {{"--decode", "--play", "..."}, "opcja --decode nie łączy się"},
        {{"-platform"}, "opcja -platform wymaga wartości"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments));
        const Outcome outcome = RunMorsegen({c.Arguments});
        EXPECT_EQ(outcome.Status, 2);
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err.rfind("morsegen: ", 0), 0u) << outcome.Err;
        EXPECT_NE(outcome.Err.find(c.Says), std::string::npos) << outcome.Err;
        EXPECT_NE(outcome.Err.find("(spróbuj --help)\n"), std::string::npos) << outcome.Err;
        EXPECT_EQ(std::count(outcome.Err.begin(), outcome.Err.end(), '\n'), 1) << outcome.Err;
    }
}

TEST_F(CommandLine, HelpListsEveryOption)
{
    const Outcome outcome = RunMorsegen({{"--help"}});
    EXPECT_EQ(outcome.Status, 0);
    for (const char* option : {"-V, --version",
                               "-h, --help",
                               "--alphabet=itu",
                               "--alphabet=full",
                               "-s, --slash",
                               "-o, --out=PLIK",
                               "--wav",
                               "--format=F",
                               "-p, --play",
                               "-w, --wpm=N",
                               "-t, --tone=HZ",
                               "--farnsworth=M",
                               "-f, --file=PLIK",
                               "-d, --decode",
                               "-q, --quiet",
                               "--strict",
                               "TEKST",
                               "Kod wyjścia",
                               "130",
                               "143",
                               "Przykłady",
                               "man 6 morsegen"})
        EXPECT_NE(outcome.Out.find(option), std::string::npos) << option;
    EXPECT_EQ(RunMorsegen({{"-h"}}).Out, outcome.Out);
    EXPECT_EQ(RunMorsegen({{"SOS", "--help"}}).Out, outcome.Out);
}

// Started by another name (the package installs morsegen-pl), the program
// says that name in its help and its messages.
TEST_F(CommandLine, HelpAndMessagesUseTheNameItWasStartedBy)
{
    const fs::path installed = folder / "morsegen-pl";
    fs::create_symlink(MORSEGEN_PROGRAM, installed);
    ChildRun child;
    child.Program = installed.string();
    child.Environment = NoDisplay;
    child.Folder = folder.string();
    child.Arguments = {"--help"};
    const Outcome help = RunChild(child);
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.rfind("Użycie: morsegen-pl ", 0), 0u) << help.Out;
    EXPECT_NE(help.Out.find("man 6 morsegen-pl"), std::string::npos);
    child.Arguments = {"--kolor"};
    const Outcome error = RunChild(child);
    EXPECT_EQ(error.Status, 2);
    EXPECT_EQ(error.Err, "morsegen-pl: nieznana opcja „--kolor” (spróbuj --help)\n");
    child.Arguments = {"-V"};
    EXPECT_EQ(RunChild(child).Out.rfind("morsegen ", 0), 0u);
}

// Each option reads its value as the next argument or after "=", long or
// short, before or after the words: every form writes the same sound.
TEST_F(CommandLine, OptionsTakeEveryFormGnuToolsTake)
{
    const std::vector<std::vector<std::string>> forms = {
        {"--out=-", "--wpm=25", "--tone=600", "SOS"},
        {"--out", "-", "--wpm", "25", "--tone", "600", "SOS"},
        {"-o", "-", "-w", "25", "-t", "600", "SOS"},
        {"-o-", "-w25", "-t600", "SOS"},
        {"SOS", "--wav=-", "-w", "25", "--tone", "600"},
        // A long option may be shortened while it stays unambiguous.
        {"--ou=-", "--wp=25", "--to=600", "SOS"},
    };
    std::string first;
    for (const auto& form : forms) {
        SCOPED_TRACE(::testing::PrintToString(form));
        const Outcome outcome = RunMorsegen({form});
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
        EXPECT_GT(outcome.Out.size(), 44u);
        if (first.empty())
            first = outcome.Out;
        EXPECT_TRUE(outcome.Out == first) << "this form writes another sound";
    }
}

TEST_F(CommandLine, MadeTonesKeepTheStandardUnitsAndFarnsworthSpacing)
{
    const std::string text = "PARIS PARIS";
    const std::string morseText = ".--. .- .-. .. ...  .--. .- .-. .. ... ";
    struct Case {
        int Wpm;
        int Farnsworth;
    };
    for (const Case c : {Case{20, 20}, Case{30, 30}, Case{20, 10}, Case{25, 18}}) {
        SCOPED_TRACE(std::to_string(c.Wpm) + "/" + std::to_string(c.Farnsworth) + " wpm");
        const fs::path wav = folder / "paris.wav";
        std::vector<std::string> arguments{"--wav=" + wav.string(), "--wpm=" + std::to_string(c.Wpm)};
        if (c.Farnsworth != c.Wpm)
            arguments.push_back("--farnsworth=" + std::to_string(c.Farnsworth));
        arguments.push_back(text);
        const Outcome outcome = RunMorsegen({arguments});
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
        EXPECT_EQ(outcome.Out, "");

        // One unit is 1200 / N ms; the ARRL's delay of a standard word is
        // (60 N - 37.2 M) / (M N) s, 3/19 of it between characters and
        // 7/19 between words.
        const double unit = 1200.0 / c.Wpm;
        const double delay = 1000.0 * (60.0 * c.Wpm - 37.2 * c.Farnsworth) / (c.Farnsworth * c.Wpm);
        const std::vector<Tone> measured = Tones(WrittenSamples(wav));
        ExpectTonesNear(measured, ExpectedTones(morseText, unit, 3 * delay / 19, 7 * delay / 19));
        // PARIS and its word gap last one minute divided by the overall speed.
        ASSERT_EQ(measured.size(), 28u);
        EXPECT_NEAR(measured[14].On - measured[0].On, 60000.0 / c.Farnsworth, 1.0);
    }
}

TEST_F(CommandLine, MadeToneHasThePitchAskedFor)
{
    const fs::path wav = folder / "t.wav";
    const Outcome outcome = RunMorsegen({{"--wav=" + wav.string(), "--wpm=5", "--tone=1000", "T"}});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const std::vector<std::int16_t> samples = WrittenSamples(wav);
    // A dash at 5 wpm: 720 ms of tone; count the rising zero crossings in
    // the steady part between the edges.
    int crossings = 0;
    for (std::size_t i = 480; i < 480 + 48000 / 2; ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    EXPECT_NEAR(crossings, 500, 1);
    // Raised-cosine edges: the tone starts and ends silent.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LT(std::abs(samples[24]), 800);
}

TEST_F(CommandLine, WavWithoutSpeedIsTheWindowsSoundFilesJoined)
{
    const std::vector<std::int16_t> dot = DecodedDataFile("dot.wav");
    const std::vector<std::int16_t> dash = DecodedDataFile("dash.wav");
    const std::vector<std::int16_t> separator = DecodedDataFile("silentdot.wav");
    for (const auto& [arguments, morseText] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"SOS", "E?"}, "... --- ...  . ..--.. "},
             {{"--slash", "Ą1"}, ".-.-/.----/"},
             {{"--alphabet=full", "<AR>"}, ".-.-. "},
             // What cannot be sent is skipped: no gap where it stood.
             {{"--alphabet=itu", "--quiet", "E#E"}, ". . "}}) {
        SCOPED_TRACE(morseText);
        const fs::path wav = folder / "files.wav";
        std::vector<std::string> withWav = arguments;
        withWav.insert(withWav.begin(), "--wav=" + wav.string());
        const Outcome outcome = RunMorsegen({withWav});
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
        EXPECT_EQ(outcome.Err, "");
        std::vector<std::int16_t> expected;
        for (char symbol : morseText) {
            const auto& samples = symbol == '.' ? dot : symbol == '-' ? dash : separator;
            expected.insert(expected.end(), samples.begin(), samples.end());
        }
        EXPECT_TRUE(WrittenSamples(wav) == expected) << "the file differs from the sound files joined";
    }
}

// The sound files are loaded as the window loads them: a file's RIFF chunk
// alone, each file once, and only the files the code uses.
TEST_F(CommandLine, WavLoadsTheSoundFilesAsTheWindowDoes)
{
    const std::vector<std::int16_t> dot = DecodedDataFile("dot.wav");
    const std::vector<std::int16_t> separator = DecodedDataFile("silentdot.wav");
    const std::vector<std::int16_t> silence = platform::StandInSilence();
    const fs::path sounds = folder / "sounds";
    struct Case {
        const char* Name;
        std::function<void()> Damage;
        std::string Text;
        std::vector<const std::vector<std::int16_t>*> Pieces;
        int Lines;
    };
    const Case cases[] = {
        // More after the sound than a data file may hold: not read.
        {"bytes after the sound",
         [&] { fs::resize_file(sounds / "dot.wav", fs::file_size(sounds / "dot.wav") + 17 * 1024 * 1024); },
         "E",
         {&dot, &separator},
         0},
        {"an unused file missing", [&] { fs::remove(sounds / "dash.wav"); }, "E", {&dot, &separator}, 0},
        // Both gaps sound the separator's file: one line, and silence in
        // its place each time, never a beep that would sound like a dot.
        {"the separator missing",
         [&] { fs::remove(sounds / "silentdot.wav"); },
         "E E",
         {&dot, &silence, &silence, &dot, &silence},
         1},
        {"the separator damaged",
         [&] { std::ofstream(sounds / "silentdot.wav", std::ios::trunc) << "RIFF"; },
         "E",
         {&dot, &silence},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(sounds);
        fs::create_directories(sounds);
        for (const char* name : {"dot.wav", "dash.wav", "silentdot.wav"})
            fs::copy_file(fs::path(SHIPPED_DATA_DIR) / name, sounds / name);
        c.Damage();
        const fs::path wav = folder / "out.wav";
        ::Run run({"--wav=" + wav.string(), c.Text}, "",
                  {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy", "HOME=/nonexistent",
                   "XDG_DATA_DIRS=/nonexistent"});
        run.Folder = sounds.string();
        const Outcome outcome = RunMorsegen(run);
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
        EXPECT_EQ(std::count(outcome.Err.begin(), outcome.Err.end(), '\n'), c.Lines) << outcome.Err;
        if (c.Lines > 0) {
            EXPECT_NE(outcome.Err.find((sounds / "silentdot.wav").string()), std::string::npos) << outcome.Err;
        }
        std::vector<std::int16_t> expected;
        for (const auto* piece : c.Pieces)
            expected.insert(expected.end(), piece->begin(), piece->end());
        EXPECT_TRUE(WrittenSamples(wav) == expected) << "the file differs from the sounds joined";
    }
}

TEST_F(CommandLine, FailedWriteLeavesNothingBehindAndSaysWhy)
{
    const fs::path kept = folder / "kept.wav";
    {
        std::ofstream(kept) << "earlier";
    }
    struct Case {
        const char* Name;
        fs::path Target;
        long FileSizeLimit;
        std::string Says;
    };
    const Case cases[] = {
        {"missing folder", folder / "nowhere" / "a.wav", -1, "Nie ma takiego pliku ani katalogu."},
        {"a folder", folder, -1, "To jest katalog, a nie plik."},
        // The disk fills up part of the way: the old file stays as it was.
        {"full disk", kept, 4096, "Plik jest za duży."},
        {"full disk, new file", folder / "new.wav", 4096, "Plik jest za duży."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Outcome outcome = RunMorsegen({{"--wav=" + c.Target.string(), "PARIS PARIS"}, "", {}, c.FileSizeLimit});
        EXPECT_EQ(outcome.Status, 1);
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err, "morsegen: Nie można zapisać pliku „" + c.Target.string() + "”. " + c.Says + "\n");
        EXPECT_EQ(FilesInFolder(), std::vector<fs::path>{kept});
        EXPECT_EQ(ReadFile(kept), "earlier");
    }
}

// --wav writes through the programs' one file writer, whose cases
// platform.save_file_test goes through: here a link to a private file with
// a second name keeps the link, the mode and both names; a read-only file
// and a device are refused with the reason, the file left as it was.
TEST_F(CommandLine, WavKeepsWhatTheUserSet)
{
    const fs::path target = folder / "private.wav";
    const fs::path link = folder / "link.wav";
    {
        std::ofstream(target) << "earlier";
    }
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_hard_link(target, folder / "second.wav");
    fs::create_symlink("private.wav", link);

    const Outcome outcome = RunMorsegen({{"--wav=" + link.string(), "--wpm=20", "E"}});
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::hard_link_count(target), 2u);
    EXPECT_FALSE(WrittenSamples(folder / "second.wav").empty());
    EXPECT_EQ(FilesInFolder().size(), 3u);

    fs::permissions(target, fs::perms::owner_read);
    const std::string written = ReadFile(target);
    const struct {
        fs::path Target;
        std::string Says;
    } refused[] = {
        {link, "Plik jest tylko do odczytu."},
        {"/dev/full", "To jest urządzenie, a nie zwykły plik."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Target.string());
        const Outcome refusal = RunMorsegen({{"--wav=" + c.Target.string(), "--wpm=20", "T"}});
        EXPECT_EQ(refusal.Status, 1);
        EXPECT_EQ(refusal.Err, "morsegen: Nie można zapisać pliku „" + c.Target.string() + "”. " + c.Says + "\n");
        EXPECT_EQ(ReadFile(target), written);
        EXPECT_EQ(FilesInFolder().size(), 3u);
    }
}

// --wav=- streams the same sound as WAV to standard output, and nothing
// else there; no file is made. Its header cannot know the length and gives
// the largest. Standard output that cannot take it says why.
TEST_F(CommandLine, WavDashWritesToStandardOutput)
{
    const std::vector<std::string> sound{"--wpm=20", "PARIS"};
    const auto arguments = [&](const std::string& wav) {
        std::vector<std::string> all{"--wav=" + wav};
        all.insert(all.end(), sound.begin(), sound.end());
        return all;
    };
    ::Run toFile(arguments("paris.wav"));
    toFile.Folder = folder.string();
    ASSERT_EQ(RunMorsegen(toFile).Status, 0);
    ::Run toOut(arguments("-"));
    toOut.Folder = folder.string();
    const Outcome outcome = RunMorsegen(toOut);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Err, "");
    // Streamed, its lengths unknown when the header went out: both are
    // 0xFFFFFFFF, and the samples follow the 44 bytes of the header.
    const std::string file = ReadFile(folder / "paris.wav");
    ASSERT_GE(outcome.Out.size(), 44u);
    EXPECT_EQ(Little(outcome.Out, 4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Little(outcome.Out, 40, 4), 0xFFFFFFFFu);
    EXPECT_EQ(outcome.Out.substr(8, 32), file.substr(8, 32));
    EXPECT_TRUE(outcome.Out.substr(44) == file.substr(44)) << "the samples differ from the file's";
    EXPECT_EQ(FilesInFolder(), std::vector<fs::path>{folder / "paris.wav"});

    // Standard output that is a file gets the lengths filled in at the end:
    // the same bytes as the file written by name.
    toOut.OutputFile = (folder / "redirected.wav").string();
    std::ofstream(toOut.OutputFile).close();
    ASSERT_EQ(RunMorsegen(toOut).Status, 0);
    EXPECT_TRUE(ReadFile(folder / "redirected.wav") == file) << "the redirected output differs from the file";
    fs::remove(folder / "redirected.wav");

    toOut.OutputFile = "/dev/full";
    const Outcome full = RunMorsegen(toOut);
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "morsegen: Nie można wypisać dźwięku na standardowe wyjście. Brak miejsca na dysku.\n");
    EXPECT_EQ(FilesInFolder(), std::vector<fs::path>{folder / "paris.wav"});
}

// SDL's disk driver records what --play sends to the window's sound path;
// the timing is measured in the WAV files above and, through a real server,
// in WindowRecordingTest.
TEST_F(CommandLine, PlayGoesThroughTheWindowsSoundPathAndPrintsTheCode)
{
    for (const std::vector<std::string>& speed : {std::vector<std::string>{}, {"--wpm=40", "--tone=500"}}) {
        SCOPED_TRACE(::testing::PrintToString(speed));
        const fs::path recording = folder / "played.raw";
        const fs::path wav = folder / "same.wav";
        std::vector<std::string> play{"--play"};
        std::vector<std::string> write{"--wav=" + wav.string()};
        for (const std::string& option : speed) {
            play.push_back(option);
            write.push_back(option);
        }
        play.push_back("EN");
        write.push_back("EN");
        const Outcome played = RunMorsegen({play,
                                            "",
                                            {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=disk",
                                             "SDL_DISKAUDIOFILE=" + recording.string(), "HOME=/nonexistent"}});
        EXPECT_EQ(played.Status, 0) << played.Err;
        EXPECT_EQ(played.Out, ". -. \n");
        ASSERT_EQ(RunMorsegen({write}).Status, 0);

        const std::string raw = ReadFile(recording);
        std::vector<std::int16_t> recorded;
        for (std::size_t at = 0; at + 1 < raw.size(); at += 2)
            recorded.push_back(static_cast<std::int16_t>(Little(raw, at, 2)));
        // The sound alone: a device that ran dry under load fills silence
        // in, which says nothing about what was sent.
        const auto sounding = [](const std::vector<std::int16_t>& s) {
            std::vector<std::int16_t> nonZero;
            std::copy_if(s.begin(), s.end(), std::back_inserter(nonZero), [](std::int16_t x) { return x != 0; });
            return nonZero;
        };
        const std::vector<std::int16_t> written = sounding(WrittenSamples(wav));
        ASSERT_FALSE(written.empty());
        EXPECT_TRUE(sounding(recorded) == written) << "what was played differs from what --wav writes";
        fs::remove(recording);
    }
}

// A termination signal cuts --play short: the program ends at once with
// status 128 + SIGTERM, and the tones it made were played from memory, with
// no file left behind.
TEST_F(CommandLine, TerminationSignalEndsPlayAtOnceAndLeavesNoFiles)
{
    const fs::path recording = folder / "played.raw";
    const auto start = std::chrono::steady_clock::now();
    // 24 seconds of sound.
    const Outcome outcome =
        RunMorsegen({{"--play", "--wpm=5", "PARIS PARIS"},
                     "",
                     {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=disk",
                      "SDL_DISKAUDIOFILE=" + recording.string(), "TMPDIR=" + folder.string(), "HOME=/nonexistent"},
                     -1,
                     true});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(outcome.Status, 143) << outcome.Err;
    EXPECT_LT(elapsed, std::chrono::seconds(12));
    EXPECT_EQ(FilesInFolder(), std::vector<fs::path>{recording});
}

TEST_F(CommandLine, WindowStartsWithTheFullAlphabetAndTakesQtsOptions)
{
    const Outcome outcome = RunMorsegen(
        {{"--alphabet=full", "-platform", "offscreen"},
         "",
         {"QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy", "LANG=C.UTF-8", "PATH=/usr/bin:/bin", "HOME=/nonexistent"},
         -1,
         true});
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err.find("morsegen:"), std::string::npos) << outcome.Err;
}

} // namespace
