// The WAV decoder on generated files, without any sound device: every rate
// and sample format comes out at the output's rate, whole, and unshifted.
#include "MorseTones.h"
#include "WavDecoder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int OutputRate = platform::SoundSampleRate;
constexpr double Hertz = 700.0;
constexpr double Amplitude = 0.5;

std::string Bytes(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A steady tone at full level up to the file's very last frame, so that a
// lost tail shows as missing or silent samples at the end.
std::vector<double> SteadyTone(int rate, int frames)
{
    std::vector<double> signal(static_cast<std::size_t>(frames));
    for (int n = 0; n < frames; ++n)
        signal[static_cast<std::size_t>(n)] = Amplitude * std::sin(2.0 * std::numbers::pi * Hertz * n / rate);
    return signal;
}

double Expected(std::size_t n)
{
    return Amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * Hertz * static_cast<double>(n) / OutputRate);
}

// The root-mean-square difference from the tone over [from, to), in parts of
// the tone's amplitude.
double RelativeError(const platform::SoundSamples& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t n = from; n < to; ++n)
        sum += std::pow(samples[n] - Expected(n), 2);
    return std::sqrt(sum / static_cast<double>(to - from)) / (Amplitude * 32767.0);
}

double Rms(const platform::SoundSamples& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t n = from; n < to; ++n)
        sum += static_cast<double>(samples[n]) * samples[n];
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(WavDecoder, DecodesEveryRateAndFormatWholeAtTheOutputRate)
{
    const int rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000};
    const struct {
        const char* name;
        int bits;
        bool isFloat;
    } formats[] = {{"8-bit", 8, false}, {"16-bit", 16, false}, {"32-bit", 32, false}, {"float", 32, true}};
    const std::size_t millisecond = OutputRate / 1000;

    for (int rate : rates)
        for (const auto& format : formats)
            for (int channels : {1, 2}) {
                SCOPED_TRACE(std::to_string(rate) + " Hz " + format.name + " " + std::to_string(channels) + " ch");
                // An odd length that is no whole number of output samples.
                const int frames = rate / 5 + 7;
                const wavgen::WavLayout layout{rate, channels, format.bits, format.isFloat};
                platform::SoundSamples samples;
                std::string reason;
                ASSERT_TRUE(
                    platform::DecodeWav(Bytes(wavgen::WavFile(layout, SteadyTone(rate, frames))), samples, reason))
                    << reason;

                const auto expectedLength =
                    static_cast<std::size_t>(std::llround(static_cast<double>(frames) * OutputRate / rate));
                ASSERT_EQ(samples.size(), expectedLength);
                // The same tone, neither delayed nor distorted: the 8-bit
                // files carry their coarse steps along (SDL's resampler itself is off
                // by about 1.5 % at 11 and 22 kHz), and the first and
                // last milliseconds the resampler's edges.
                const double tolerance = format.bits == 8 ? 0.03 : 0.02;
                EXPECT_LT(RelativeError(samples, 2 * millisecond, samples.size() - 2 * millisecond), tolerance);
                // The last millisecond still sounds at the tone's level.
                const double toneRms = Amplitude * 32767.0 / std::numbers::sqrt2;
                EXPECT_GT(Rms(samples, samples.size() - millisecond, samples.size()), 0.7 * toneRms)
                    << "the file's tail is missing";
            }
}

TEST(WavDecoder, RefusesWhatIsNoWholeWavFile)
{
    const std::string whole = Bytes(wavgen::WavFile(wavgen::WavLayout{44100, 2, 16, false}, SteadyTone(44100, 4410)));
    const struct {
        const char* name;
        std::string bytes;
    } broken[] = {
        {"empty", ""},
        {"no WAV at all", "not a wave"},
        {"cut short in its data", whole.substr(0, whole.size() / 2)},
        {"cut short in its header", whole.substr(0, 30)},
        // Six channels of 24 bits in frames of 2 bytes: SDL left part of
        // what it decoded unwritten, so each decoding gave another sample.
        {"frames too small for their samples",
         std::string("RIFF\xF0\xFF\xFF\xFFWAVEfmt \x10\0\0\0\x01\0\x06\0\x80\xBB\0\0\0w\x01\0\x02\0\x18\0"
                     "data\x02\0\0\0\0\x09",
                     46)},
    };
    for (const auto& file : broken) {
        SCOPED_TRACE(file.name);
        platform::SoundSamples samples{1, 2, 3};
        std::string reason;
        EXPECT_FALSE(platform::DecodeWav(file.bytes, samples, reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(samples.empty());
    }
}

// A few kilobytes must not turn into gigabytes: a file whose rate or length
// no sound of a symbol needs is refused at once, saying why, before anything
// is converted (60,000 frames declared at 2 Hz would make 1.44 billion
// samples).
TEST(WavDecoder, RefusesRatesAndLengthsNoSymbolNeedsQuicklyAndSaysWhy)
{
    const struct {
        const char* name;
        int rate;
        int frames;
        const char* inReason;
    } refused[] = {
        {"1 Hz", 1, 60'000, "1 Hz"},
        {"2 Hz", 2, 60'000, "2 Hz"},
        {"8 Hz", 8, 60'000, "8 Hz"},
        {"just below the lowest rate", platform::MinWavRate - 1, 100, "7999 Hz"},
        {"just above the highest rate", platform::MaxWavRate + 1, 100, "192001 Hz"},
        {"a frame longer than the longest sound", 8000, 8000 * 10 + 1, "10 s"},
    };
    for (const auto& file : refused) {
        SCOPED_TRACE(file.name);
        const std::string bytes =
            Bytes(wavgen::WavFile(wavgen::WavLayout{file.rate, 1, 8, false}, std::vector<double>(file.frames, 0.1)));
        platform::SoundSamples samples;
        std::string reason;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(platform::DecodeWav(bytes, samples, reason));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_NE(reason.find(file.inReason), std::string::npos) << reason;
        EXPECT_TRUE(samples.empty());
    }

    // The limits themselves are accepted.
    for (const int rate : {platform::MinWavRate, platform::MaxWavRate}) {
        SCOPED_TRACE(rate);
        const int frames = rate == platform::MinWavRate ? rate * 10 : 100;
        platform::SoundSamples samples;
        std::string reason;
        EXPECT_TRUE(platform::DecodeWav(
            Bytes(wavgen::WavFile(wavgen::WavLayout{rate, 1, 16, false}, std::vector<double>(frames, 0.1))), samples,
            reason))
            << reason;
    }
}

// Whether this build runs under AddressSanitizer, whose shadow memory
// leaves no room for a limit on the address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// 93 bytes whose header claims 4 GB of samples: read and refused at once,
// in a child whose address space may grow by 50 MB at most, so that asking
// for what the header claims would fail there.
TEST(WavDecoder, AFewBytesClaimingGigabytesAreRefusedAtOnceInLittleMemory)
{
    std::string bytes = Bytes(wavgen::WavFile(wavgen::WavLayout{48000, 1, 16, false}, std::vector<double>(24, 0.1)));
    ASSERT_EQ(bytes.size(), 92u);
    bytes += '\0';
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
    };
    put32(4, 0xFFFFFFF0u);  // the RIFF chunk
    put32(40, 0xFFFFFF00u); // the samples
    char path[] = "/tmp/morsegen-claim-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (!UnderAddressSanitizer) {
            long pages = 0;
            std::FILE* statm = std::fopen("/proc/self/statm", "r");
            if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1)
                ::_exit(4);
            std::fclose(statm);
            const auto now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
            const rlimit limit{now + 50 * 1024 * 1024, now + 50 * 1024 * 1024};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(5);
        }
        try {
            platform::SoundSamples samples;
            std::string reason;
            const bool decoded = platform::DecodeWav(platform::ReadWavFile(path), samples, reason);
            ::_exit(!decoded && reason.find("ucięty") != std::string::npos ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ::unlink(path);
    EXPECT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: accepted or another reason, 2: threw (out of memory)";
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
}

TEST(WavDecoder, OtherFormatsAndFilesCutShortAreJudgedByTheirFrames)
{
    // A FLAC file cut in half: libsndfile reads fewer frames than its header
    // counts. Made by sox, as another program's file would be.
    char folder[] = "/tmp/morsegen-flac-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string flac = std::string(folder) + "/tone.flac";
    const std::string command = "sox -n -r 44100 -c 2 -b 16 '" + flac + "' synth 0.5 sine 700 vol 0.5 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string whole;
    {
        std::ifstream in(flac, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(folder);

    platform::SoundSamples samples;
    std::string reason;
    ASSERT_TRUE(platform::DecodeWav(whole, samples, reason)) << reason;
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(OutputRate / 2));
    EXPECT_LT(RelativeError(samples, OutputRate / 100, samples.size() - OutputRate / 100), 0.02);

    EXPECT_FALSE(platform::DecodeWav(whole.substr(0, whole.size() / 2), samples, reason));
    EXPECT_NE(reason.find("ucięty"), std::string::npos) << reason;
    EXPECT_TRUE(samples.empty());
}

// Float samples may be anything: beyond full scale they are clipped, and
// what is no number (found by the fuzz harness) is silence.
TEST(WavDecoder, FloatSamplesBeyondFullScaleOrNoNumberAtAll)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::string bytes = Bytes(wavgen::WavFile(wavgen::WavLayout{48000, 1, 32, true}, {0.5, nan, 0.25, 0.0}));
    // wavgen keeps values within full scale; these go in by hand.
    const auto putFloat = [&](std::size_t sample, float value) {
        std::memcpy(bytes.data() + 44 + 4 * sample, &value, sizeof value);
    };
    putFloat(2, 3.0f);
    putFloat(3, -std::numeric_limits<float>::infinity());
    platform::SoundSamples samples;
    std::string reason;
    ASSERT_TRUE(platform::DecodeWav(bytes, samples, reason)) << reason;
    EXPECT_EQ(samples, (platform::SoundSamples{16384, 0, 32767, 0}));
}

TEST(WavDecoder, DefaultToneIsAShortBeepThatStartsAndEndsSilent)
{
    const platform::SoundSamples tone = platform::DefaultTone();
    EXPECT_EQ(tone.size(), static_cast<std::size_t>(OutputRate * 150 / 1000));
    EXPECT_EQ(tone.front(), 0);
    EXPECT_GT(Rms(tone, tone.size() / 4, tone.size() / 2), 5000.0);
}

} // namespace
