// The audio decoder: Morse sound of our own, of sox's making, with noise and
// with a second signal, read back as Morse text; the files it refuses.

#include "AudioDecoder.h"
#include "Errors.h"
#include "MorseCode.h"
#include "MorseSignals.h"
#include "MorseTiming.h"
#include "ScratchFolder.h"
#include "ToneDecoder.h"
#include "ToneSynthesis.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using morsesignals::AddNoise;
using morsesignals::Decode;
using morsesignals::EditDistance;
using morsesignals::OurTone;
using morsesignals::TonePower;
using morsesignals::Words;

// Every code of the full alphabet, each once: the digits and letters, the
// punctuation and accented letters, the prosigns, and the codes the
// alphabet gained lately (É, ×, ! & ; $ _, <CT>, <SN>, an eight-dot error).
std::vector<std::string> EveryCode()
{
    std::set<std::string> codes;
    morse::MCTType table;
    morse::FillCodeTable(table);
    codes.insert(table.begin(), table.end());
    for (char32_t character : std::u32string(U".,:?'-/()\"=+@ĄĆĘŁŃÓŚŹŻÉ×!&;$_")) {
        const std::string_view code = morse::ExtraCode(std::u32string(1, character));
        if (!code.empty()) {
            codes.emplace(code);
        }
    }
    for (const auto& prosign : morse::Prosigns) {
        codes.emplace(prosign.Code);
    }
    for (const char* code :
         {"..-..", "-..-", "-.-.--", ".-...", "-.-.-.", "...-..-", "..--.-", "-.-.-", "...-.", "........"}) {
        codes.emplace(code);
    }
    // Mixed so that words hold codes of different lengths, as a text does.
    std::vector<std::string> ordered(codes.begin(), codes.end());
    std::shuffle(ordered.begin(), ordered.end(), std::mt19937(29));
    return ordered;
}

// Codes in words of `perWord`: the text the encoder would print (a
// separator after each character, one more between words) and the text
// the decoder should give back.
struct CodeText {
    std::string Keyed;
    std::string Expected;
};

CodeText InWords(const std::vector<std::string>& codes, std::size_t perWord)
{
    CodeText text;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) {
            const bool newWord = i % perWord == 0;
            text.Keyed += newWord ? " " : "";
            text.Expected += newWord ? " / " : " ";
        }
        text.Keyed += codes[i] + " ";
        text.Expected += codes[i];
    }
    text.Expected += "\n";
    return text;
}

void WriteSound(const std::filesystem::path& path, const std::vector<float>& samples, int rate, int format)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    // In blocks: libvorbis overflows its stack on a long one.
    for (std::size_t start = 0; start < samples.size(); start += 4096) {
        const auto count = static_cast<sf_count_t>(std::min<std::size_t>(4096, samples.size() - start));
        ASSERT_EQ(sf_writef_float(file, samples.data() + start, count), count);
    }
    ASSERT_EQ(sf_close(file), 0);
}

std::string DecodeFile(const std::filesystem::path& path)
{
    std::string text;
    morse::DecodeSoundFile(path.string(), [&](std::string_view code) { text += code; });
    return text;
}

// The full path of a program on PATH; empty when there is none.
std::string ProgramPath(const std::string& name)
{
    std::istringstream folders(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

} // namespace

// Our own output at every speed, and with Farnsworth spacing, holding every
// code of the full alphabet: read back exactly.
TEST(AudioDecoder, ReadsEveryCodeOfOurOwnToneAtEverySpeed)
{
    const CodeText text = InWords(EveryCode(), 5);
    struct Case {
        int Wpm, OverallWpm;
    };
    for (const Case& c :
         {Case{5, 5}, Case{20, 20}, Case{60, 60}, Case{100, 100}, Case{20, 5}, Case{25, 12}, Case{100, 40}}) {
        SCOPED_TRACE(std::to_string(c.Wpm) + "/" + std::to_string(c.OverallWpm) + " WPM");
        EXPECT_EQ(Decode(OurTone(text.Keyed, c.Wpm, c.OverallWpm, 700.0, 48000), 48000), text.Expected);
    }
}

// How the samples arrive does not change what is read: a sample at a time,
// odd blocks, all at once.
TEST(AudioDecoder, BlocksOfAnySizeReadTheSame)
{
    const CodeText text = InWords({"...", "---", "...", ".-.-.", "-.--.", "..--..", "-....-"}, 3);
    const auto samples = OurTone(text.Keyed, 30, 30, 650.0, 8000);
    for (std::size_t block : {std::size_t{1}, std::size_t{997}, samples.size()}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(Decode(samples, 8000, block), text.Expected);
    }
}

// A change of speed in the middle of a stream, once the first speed has
// settled (the reader holds back its first events until the lengths it has
// heard settle), is followed either way from the second character at the
// new speed (the first shows the change).
TEST(AudioDecoder, FollowsAChangeOfSpeed)
{
    const CodeText first = InWords({"-.-.", "--.-", "-..", "...-", ".-..", "--..", "..-.", "-.--"}, 4);
    std::string settled;
    std::string settledText;
    for (int i = 0; i < 4; ++i) {
        settled += first.Keyed + " ";
        settledText += first.Expected.substr(0, first.Expected.size() - 1) + " / ";
    }
    for (const auto& [from, to] : {std::pair{15, 45}, std::pair{60, 18}}) {
        SCOPED_TRACE(std::to_string(from) + " then " + std::to_string(to) + " WPM");
        auto samples = OurTone(settled, from, from, 700.0, 8000);
        const auto then = OurTone(first.Keyed, to, to, 700.0, 8000);
        samples.insert(samples.end(), then.begin(), then.end());
        const std::string decoded = Decode(samples, 8000);
        const std::string& before = settledText;
        const std::string after = first.Expected.substr(first.Expected.find(' '));
        EXPECT_EQ(decoded.substr(0, before.size()), before) << decoded;
        EXPECT_TRUE(decoded.ends_with(after)) << decoded;
    }
}

// White noise at 10 dB in 500 Hz around the tone, from fixed seeds.
TEST(AudioDecoder, ReadsThroughNoiseAtTenDecibels)
{
    const CodeText text = InWords(EveryCode(), 5);
    for (const int wpm : {15, 25, 40}) {
        for (const std::uint32_t seed : {1U, 2U, 3U}) {
            SCOPED_TRACE(std::to_string(wpm) + " WPM, seed " + std::to_string(seed));
            auto samples = OurTone(text.Keyed, wpm, wpm, 700.0, 8000, 0.5);
            AddNoise(samples, 8000, 10.0, seed);
            EXPECT_EQ(Decode(samples, 8000), text.Expected);
        }
    }
}

// Below 10 dB the reading degrades without inventing: at 3 dB a character
// in fifty may go wrong, at 0 dB much is lost, but noise is never read as
// a stream of code (a decoder that follows noise writes several times the
// characters sent). Word gaps count as characters here.
TEST(AudioDecoder, WeakSignalsLoseCharactersRatherThanInventThem)
{
    const CodeText text = InWords(EveryCode(), 5);
    const auto sent = Words(text.Expected);
    struct Case {
        double Snr;
        double MostErrors;  // edit distance against the characters sent
        double MostWritten; // characters written against those sent
    };
    for (const Case& c : {Case{3.0, 0.02, 1.02}, Case{0.0, 1.0, 1.5}}) {
        for (const std::uint32_t seed : {4U, 5U}) {
            SCOPED_TRACE(std::to_string(c.Snr) + " dB, seed " + std::to_string(seed));
            auto samples = OurTone(text.Keyed, 20, 20, 700.0, 8000, 0.5);
            AddNoise(samples, 8000, c.Snr, seed);
            // No tone found (no text) is a fair answer in the weakest signal.
            const std::string decoded = Decode(samples, 8000);
            const auto read = Words(decoded);
            const auto size = static_cast<double>(sent.size());
            EXPECT_LE(static_cast<double>(EditDistance(sent, read)), c.MostErrors * size) << decoded;
            EXPECT_LE(static_cast<double>(read.size()), c.MostWritten * size) << decoded;
        }
    }
}

// The 700 Hz signal beside a 1000 Hz one: a steady carrier as strong as the
// signal (twice its power over time, since it never stops), and another
// Morse signal, weaker, keying other text at another speed.
TEST(AudioDecoder, KeepsToTheKeyedToneBesideAnother)
{
    const CodeText text = InWords(EveryCode(), 5);
    const int rate = 8000;
    auto signal = OurTone(text.Keyed, 22, 22, 700.0, rate, 0.4);
    auto carrier = signal;
    for (std::size_t i = 0; i < carrier.size(); ++i) {
        carrier[i] += static_cast<float>(0.2 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / rate));
    }
    EXPECT_EQ(Decode(carrier, rate), text.Expected) << "with a carrier";

    const CodeText other = InWords({"-.-.", "--.-", "-.-.", "--.-", "-..", ".", "--.", "---", "..---", "-----"}, 2);
    std::string keyed;
    while (keyed.size() < text.Keyed.size()) {
        keyed += other.Keyed + " ";
    }
    const auto interferer = OurTone(keyed, 31, 31, 1000.0, rate, 0.2);
    for (std::size_t i = 0; i < signal.size() && i < interferer.size(); ++i) {
        signal[i] += interferer[i];
    }
    EXPECT_EQ(Decode(signal, rate), text.Expected) << "with a keyed signal";
}

// Files written through libsndfile in each format it has, read back.
TEST(AudioDecoder, ReadsSoundFilesOfEachFormat)
{
    ScratchFolder folder;
    const CodeText text = InWords(EveryCode(), 5);
    const auto samples = OurTone(text.Keyed, 20, 20, 700.0, 48000, 0.5);
    struct Case {
        const char* Name;
        int Format;
    };
    for (const Case& c :
         {Case{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16}, Case{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
          Case{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS}}) {
        SCOPED_TRACE(c.Name);
        WriteSound(folder.Dir() / c.Name, samples, 48000, c.Format);
        EXPECT_EQ(DecodeFile(folder.Dir() / c.Name), text.Expected);
    }
}

// Recordings made by another program: sox's synth keys the tone, with its
// own edges, rates, channels and sample formats; sox joins the pieces.
TEST(AudioDecoder, ReadsRecordingsMadeBySox)
{
    const std::string sox = ProgramPath("sox");
    ASSERT_FALSE(sox.empty()) << "sox is not installed (scripts/install-deps installs it)";
    ScratchFolder folder;
    const CodeText text = InWords({"--", "---", ".-.", "...", ".", "-.-.", "---", "-..", ".", "..---", "-----",
                                   "..--..", ".-.-.-", "-...-", "...-.-"},
                                  4);
    struct Case {
        const char* Name;
        const char* Format; // sox's options for the output
        double Hertz;
        int Wpm;
        const char* Fade;  // sox's fade type for the tone's edges
        const char* Noise; // a second synth mixed in, or empty
    };
    for (const Case& c : {
             Case{"a.wav", "-r 48000 -c 1 -b 16", 700.0, 20, "h", ""},
             Case{"b.wav", "-r 44100 -c 2 -b 24", 550.0, 35, "q", ""},
             Case{"c.flac", "-r 22050 -c 1 -b 16", 900.0, 12, "t", ""},
             Case{"d.ogg", "-r 16000 -c 1", 600.0, 28, "h", ""},
             Case{"e.wav", "-r 8000 -c 1 -b 8", 750.0, 60, "h", ""},
             Case{"f.wav", "-r 11025 -c 1 -b 16", 800.0, 18, "q", "whitenoise vol 0.05"},
         }) {
        SCOPED_TRACE(c.Name);
        const double unit = 1.2 / c.Wpm;
        // One command: sox -n joins the output of each synth in turn.
        std::string command = sox + " -q -n " + c.Format + " " + (folder.Dir() / c.Name).string();
        const auto piece = [&](double seconds, bool tone) {
            command += std::string(command.find(" synth ") == std::string::npos ? " " : " : ") + "synth " +
                       std::to_string(seconds) + " sine " + std::to_string(c.Hertz) +
                       (tone ? std::string(" fade ") + c.Fade + " 0.004 -0 0.004 vol 0.5" : " vol 0");
        };
        for (char symbol : text.Keyed) {
            if (symbol == '.' || symbol == '-') {
                piece(symbol == '.' ? unit : 3.0 * unit, true);
                piece(unit, false);
            } else {
                piece(2.0 * unit, false);
            }
        }
        piece(0.3, false);
        if (*c.Noise != '\0') {
            const auto mixed = folder.Dir() / "mixed.wav";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            const std::string file = (folder.Dir() / c.Name).string();
            std::string noise = sox;
            noise.append(" -q ").append(file).append(" -p synth ").append(c.Noise);
            noise.append(" | ").append(sox).append(" -q -m ").append(file).append(" - ").append(mixed.string());
            ASSERT_EQ(std::system(noise.c_str()), 0) << noise;
            std::filesystem::rename(mixed, folder.Dir() / c.Name);
        } else {
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        EXPECT_EQ(DecodeFile(folder.Dir() / c.Name), text.Expected);
    }
}

// What is not Morse sound is refused with the file's name and the reason;
// a header's claims are not believed (a WAV of 93 bytes claiming 4 GB).
TEST(AudioDecoder, RefusesWhatIsNotMorseSound)
{
    ScratchFolder folder;
    folder.WriteFile("text.wav", "To nie jest dźwięk.\n");
    folder.MakeFolder("folder.wav");
    std::string huge("RIFF\xff\xff\xff\xff"
                     "WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x80\xbb\x00\x00\x00\x77\x01\x00\x02\x00\x10\x00"
                     "data\xff\xff\xff\xff",
                     44);
    huge.append(49, '\x01');
    folder.WriteFile("huge.wav", huge);
    const int rate = 8000;
    WriteSound(folder.Dir() / "silence.wav", std::vector<float>(3 * rate, 0.0F), rate,
               SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::vector<float> noise(6 * rate, 0.0F);
    std::vector<float> carrier(noise);
    for (std::size_t i = 0; i < carrier.size(); ++i) {
        carrier[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 700.0 * i / rate));
    }
    AddNoise(noise, rate, 0.0, 7);
    for (float& sample : noise) {
        sample *= 0.1F;
    }
    WriteSound(folder.Dir() / "noise.wav", noise, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    WriteSound(folder.Dir() / "carrier.wav", carrier, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);

    struct Case {
        const char* Name;
        const char* Reason;
    };
    for (const Case& c :
         {Case{"missing.wav", "Nie ma takiego pliku"}, Case{"folder.wav", "katalog"},
          Case{"text.wav", "nie jest plik dźwiękowy"}, Case{"huge.wav", "nie słychać"},
          Case{"silence.wav", "nie słychać"}, Case{"noise.wav", "nie słychać"}, Case{"carrier.wav", "nie słychać"}}) {
        SCOPED_TRACE(c.Name);
        try {
            DecodeFile(folder.Dir() / c.Name);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find((folder.Dir() / c.Name).string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}
