// Sound files written as the sound is made: each format this libsndfile
// writes is read back (by libsndfile, and by sox where it reads the format)
// with its tones and gaps where they were written; standard output carries
// the sound as it comes, before the end; a name or format that says no
// format, and a writer dropped before its end, leave nothing behind.

#include "Errors.h"
#include "MorseTiming.h"
#include "SaveFile.h"
#include "ScratchFolder.h"
#include "SoundFileWriter.h"
#include "SoundFormat.h"
#include "ToneSynthesis.h"
#include "WavDecoder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Samples = std::vector<std::int16_t>;

constexpr int Rate = platform::SoundSampleRate;
constexpr double Hertz = 700.0;
constexpr const char* Code = "-.-. --.-  -.. . ";

// The pieces of the code at 25 words a minute, as the command line makes
// them, one Write each.
std::vector<Samples> Pieces()
{
    const auto sounds = morse::SynthesizePieces(morse::TimesAt(25, 25), Hertz, Rate);
    std::vector<Samples> pieces;
    for (morse::SoundPiece piece : morse::SoundPieces(Code))
        pieces.push_back(sounds[static_cast<std::size_t>(piece)]);
    return pieces;
}

Samples Joined(const std::vector<Samples>& pieces)
{
    Samples all;
    for (const Samples& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the envelope crosses half of the tone's level, in samples: rises and
// falls in turn. The envelope of a sine of known pitch comes from each three
// neighbouring samples: x(n)² - x(n-1) x(n+1) = A² sin² w.
std::vector<double> HalfLevelCrossings(const Samples& samples)
{
    const double w = 2.0 * std::numbers::pi * Hertz / Rate;
    const double half = 0.5 * 0.5 * 32767.0;
    std::vector<double> crossings;
    bool above = false;
    double previous = 0.0;
    for (std::size_t n = 1; n + 1 < samples.size(); ++n) {
        const double energy =
            static_cast<double>(samples[n]) * samples[n] - static_cast<double>(samples[n - 1]) * samples[n + 1];
        const double envelope = std::sqrt(std::max(0.0, energy)) / std::sin(w);
        if ((envelope >= half) != above) {
            crossings.push_back(static_cast<double>(n) - 1.0 + (half - previous) / (envelope - previous));
            above = !above;
        }
        previous = envelope;
    }
    // A lossy codec's ripple may cross the level twice within a moment:
    // such a pair is no tone or gap, and goes.
    std::vector<double> kept;
    for (double crossing : crossings) {
        if (!kept.empty() && crossing - kept.back() < Rate / 1000.0)
            kept.pop_back();
        else
            kept.push_back(crossing);
    }
    return kept;
}

Samples Decoded(const std::string& bytes)
{
    Samples samples;
    std::string reason;
    EXPECT_TRUE(platform::DecodeWav(bytes, samples, reason)) << reason;
    return samples;
}

// sox's count of the samples in a file, or -1 when sox cannot read it.
long SoxSamples(const fs::path& path)
{
    const std::string command = "soxi -s '" + path.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    long count = -1;
    if (std::fscanf(pipe, "%ld", &count) != 1)
        count = -1;
    return ::pclose(pipe) == 0 ? count : -1;
}

class SoundFileWriterTest : public ::testing::Test, protected ScratchFolder {};

// Lossless formats give the samples back exactly; lossy ones each tone and
// gap within a millisecond, and the whole as long as it was written.
TEST_F(SoundFileWriterTest, EveryFormatReadsBackWithItsTiming)
{
    const std::vector<Samples> pieces = Pieces();
    const Samples written = Joined(pieces);
    const std::vector<double> keyed = HalfLevelCrossings(written);
    const struct {
        const char* Name;
        const char* Extension;
        std::string Magic; // what the file begins with
        bool Lossless;
        bool SoxReads;
    } formats[] = {
        {"wav", ".wav", "RIFF", true, true},     {"flac", ".flac", "fLaC", true, true},
        {"ogg", ".ogg", "OggS", false, true},    {"ogg", ".oga", "OggS", false, true},
        {"opus", ".opus", "OggS", false, false}, {"mp3", ".mp3", "", false, false},
    };
    int checked = 0;
    for (const auto& format : formats) {
        SCOPED_TRACE(format.Extension);
        bool writable = false;
        for (const morse::SoundFileFormat& known : morse::SoundFileFormats())
            writable = writable || (known.Name == format.Name && known.Writable);
        const fs::path path = Dir() / (std::string("code") + format.Extension);
        if (!writable) {
            // Refused by name, and nothing is left behind.
            try {
                morse::SoundFileWriter writer(path.string(), std::nullopt, Rate);
                ADD_FAILURE() << "a format libsndfile cannot write was accepted";
            } catch (const platform::Error& error) {
                EXPECT_NE(std::string(error.what()).find(format.Name == std::string("mp3") ? "MP3" : format.Name),
                          std::string::npos)
                    << error.what();
            }
            EXPECT_FALSE(fs::exists(path));
            continue;
        }
        ++checked;
        {
            morse::SoundFileWriter writer(path.string(), std::nullopt, Rate);
            for (const Samples& piece : pieces)
                writer.Write(piece);
            writer.Finish();
        }
        const std::string bytes = ReadBytes(path);
        EXPECT_EQ(bytes.substr(0, format.Magic.size()), format.Magic);
        const Samples read = Decoded(bytes);
        if (format.Lossless) {
            EXPECT_TRUE(read == written) << "the samples read back differ from those written";
        } else {
            const std::vector<double> heard = HalfLevelCrossings(read);
            ASSERT_EQ(heard.size(), keyed.size());
            for (std::size_t i = 1; i < keyed.size(); ++i)
                EXPECT_NEAR(heard[i] - heard[i - 1], keyed[i] - keyed[i - 1], Rate / 1000.0) << "length " << i;
            // MP3 frames pad the end; the others keep the exact length.
            if (std::string(format.Name) != "mp3") {
                EXPECT_EQ(read.size(), written.size());
            }
        }
        if (format.SoxReads) {
            EXPECT_EQ(SoxSamples(path), static_cast<long>(written.size()));
        }
    }
    EXPECT_GE(checked, 4) << "WAV, FLAC and Ogg Vorbis must be writable";
}

// Runs the writer on "-" in a child whose standard output is a pipe; the
// child waits after its first piece until the parent has read it, so the
// sound must arrive before the end.
std::string WrittenToStandardOutput(const std::optional<std::string>& format, const std::vector<Samples>& pieces,
                                    std::size_t firstBytes, bool& streamed)
{
    int out[2];
    int go[2];
    if (::pipe(out) != 0 || ::pipe(go) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(go[1]);
        try {
            morse::SoundFileWriter writer("-", format, Rate);
            writer.Write(pieces.front());
            char byte = 0;
            if (::read(go[0], &byte, 1) != 1)
                ::_exit(3);
            for (std::size_t i = 1; i < pieces.size(); ++i)
                writer.Write(pieces[i]);
            writer.Finish();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    ::close(go[0]);
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < firstBytes) {
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    streamed = bytes.size() >= firstBytes;
    (void)!::write(go[1], "g", 1);
    ::close(go[1]);
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << status;
    return bytes;
}

TEST_F(SoundFileWriterTest, StandardOutputCarriesTheSoundAsItComes)
{
    const std::vector<Samples> pieces = Pieces();
    const Samples written = Joined(pieces);

    // WAV: the header with open lengths and the first piece, at once.
    bool streamed = false;
    const std::string wav = WrittenToStandardOutput(std::nullopt, pieces, 44 + pieces.front().size() * 2, streamed);
    EXPECT_TRUE(streamed) << "the first piece did not arrive before the end";
    ASSERT_EQ(wav.size(), 44 + written.size() * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(4, 4), std::string(4, '\xFF'));
    EXPECT_EQ(wav.substr(40, 4), std::string(4, '\xFF'));
    Samples samples(written.size());
    std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
    EXPECT_TRUE(samples == written);

    // FLAC and Ogg Vorbis streamed by libsndfile: the whole sound read back,
    // FLAC's exactly.
    for (const char* format : {"flac", "ogg"}) {
        SCOPED_TRACE(format);
        const std::string bytes = WrittenToStandardOutput(format, pieces, 1, streamed);
        const Samples read = Decoded(bytes);
        EXPECT_EQ(read.size(), written.size());
        if (std::string(format) == "flac") {
            EXPECT_TRUE(read == written);
        }
    }
}

TEST_F(SoundFileWriterTest, RefusesWhatNamesNoFormatAndLeavesNothingWhenDropped)
{
    const fs::path kept = Dir() / "kept.flac";
    WriteFile("kept.flac", "earlier");
    const struct {
        const char* Name;
        std::string Path;
        std::optional<std::string> Format;
        std::string Says;
    } refused[] = {
        {"an unknown extension", (Dir() / "code.xyz").string(), std::nullopt, "\u201E.xyz\u201D"},
        {"an unknown format", "-", "aac", "\u201Eaac\u201D"},
        {"an unknown format for a file", (Dir() / "code.wav").string(), "au", "\u201Eau\u201D"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        try {
            morse::SoundFileWriter writer(c.Path, c.Format, Rate);
            ADD_FAILURE() << "accepted";
        } catch (const platform::Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.Says), std::string::npos) << message;
            EXPECT_NE(message.find("wav, flac, ogg"), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }

    // Dropped half-way (a failure elsewhere, a signal's unwinding): the file
    // it would replace stays, and no temporary file is left.
    {
        morse::SoundFileWriter writer(kept.string(), std::nullopt, Rate);
        writer.Write(Pieces().front());
    }
    EXPECT_EQ(ReadBytes(kept), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 1);

    // The format by name wins over the extension.
    {
        morse::SoundFileWriter writer(kept.string(), std::string("wav"), Rate);
        writer.Write(Pieces().front());
        writer.Finish();
    }
    EXPECT_EQ(ReadBytes(kept).substr(0, 4), "RIFF");
}

} // namespace
