// The tones made in the program, measured where a listener's ear and a
// decoder key them: at half level of the envelope. Every tone and every gap
// must last its units there, within a sample, at every speed and with
// Farnsworth spacing; and the edges must still have no click.

#include "MorseTiming.h"
#include "ToneSynthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 48000;
constexpr double Hertz = 1500.0;

// The envelope of a sine of known pitch from each three neighbouring
// samples (Teager and Kaiser's energy operator): for x(n) = A sin(w n + p),
// x(n)² - x(n-1) x(n+1) = A² sin² w, whatever the phase, and centred on n,
// so a rise and a fall are measured alike.
std::vector<double> Envelope(const std::vector<std::int16_t>& samples)
{
    const double w = 2.0 * std::numbers::pi * Hertz / Rate;
    std::vector<double> envelope(samples.size(), 0.0);
    for (std::size_t n = 1; n + 1 < samples.size(); ++n) {
        const double energy =
            static_cast<double>(samples[n]) * samples[n] - static_cast<double>(samples[n - 1]) * samples[n + 1];
        envelope[n] = std::sqrt(std::max(0.0, energy)) / std::sin(w);
    }
    return envelope;
}

// Where the envelope crosses half of the full level, in samples, each
// interpolated between the two values around it: rises and falls in turn.
std::vector<double> HalfLevelCrossings(const std::vector<std::int16_t>& samples)
{
    const std::vector<double> envelope = Envelope(samples);
    const double half = 0.5 * 0.5 * 32767.0;
    std::vector<double> crossings;
    bool above = false;
    for (std::size_t n = 1; n < envelope.size(); ++n) {
        const bool now = envelope[n] >= half;
        if (now == above)
            continue;
        const double fraction = (half - envelope[n - 1]) / (envelope[n] - envelope[n - 1]);
        crossings.push_back(static_cast<double>(n - 1) + fraction);
        above = now;
    }
    return crossings;
}

// The lengths the code text should give, tone, gap, tone, ... in seconds.
std::vector<double> ExpectedLengths(const std::string& morseText, const morse::KeyingTimes& times)
{
    std::vector<double> lengths;
    double pendingGap = 0.0;
    bool afterCode = false;
    for (char symbol : morseText) {
        if (symbol == '.' || symbol == '-') {
            if (!lengths.empty())
                lengths.push_back(pendingGap);
            lengths.push_back(symbol == '.' ? times.Unit : 3.0 * times.Unit);
            pendingGap = times.Unit;
            afterCode = true;
        } else {
            pendingGap = afterCode ? times.CharGap : times.WordGap;
            afterCode = false;
        }
    }
    return lengths;
}

std::vector<std::int16_t> Sound(const std::string& morseText, const morse::KeyingTimes& times)
{
    const auto pieces = morse::SynthesizePieces(times, Hertz, Rate);
    std::vector<std::int16_t> sound;
    for (morse::SoundPiece piece : morse::SoundPieces(morseText)) {
        const auto& samples = pieces[static_cast<std::size_t>(piece)];
        sound.insert(sound.end(), samples.begin(), samples.end());
    }
    return sound;
}

TEST(ToneSynthesis, TonesAndGapsLastTheirUnitsAtHalfLevel)
{
    // PARIS twice, with a space between: dots, dashes and all three gaps;
    // "E  E" adds a gap of two word gaps' worth of separators.
    const std::string morseText = ".--. .- .-. .. ...  .--. .- .-. .. ... . ..  -";
    const struct {
        int Wpm;
        int Farnsworth;
    } speeds[] = {{5, 5}, {13, 13}, {20, 20}, {60, 60}, {100, 100}, {20, 10}, {25, 18}, {100, 40}};
    for (const auto& speed : speeds) {
        SCOPED_TRACE(std::to_string(speed.Wpm) + "/" + std::to_string(speed.Farnsworth) + " wpm");
        const morse::KeyingTimes times = morse::TimesAt(speed.Wpm, speed.Farnsworth);
        const std::vector<double> crossings = HalfLevelCrossings(Sound(morseText, times));
        const std::vector<double> expected = ExpectedLengths(morseText, times);
        ASSERT_EQ(crossings.size(), expected.size() + 1);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE((i % 2 == 0 ? "tone " : "gap ") + std::to_string(i / 2));
            EXPECT_NEAR(crossings[i + 1] - crossings[i], expected[i] * Rate, 1.0);
        }
        // The first keying instant lies half an edge into the sound: the
        // rise begins with its first sample.
        EXPECT_NEAR(crossings.front(), morse::ToneEdgeSeconds * Rate / 2.0, 1.0);
    }
}

// At the fastest speed a dot is 12 ms, barely more than its two 5 ms
// edges: the tone must still reach full level and start and end silent,
// with no step larger than the sine's own.
TEST(ToneSynthesis, EdgesStaySmoothAtTheFastestSpeed)
{
    const morse::KeyingTimes times = morse::TimesAt(100, 100);
    const auto pieces = morse::SynthesizePieces(times, Hertz, Rate);
    const std::vector<std::int16_t>& dot = pieces[static_cast<std::size_t>(morse::SoundPiece::Dot)];
    EXPECT_EQ(dot.size(), static_cast<std::size_t>(std::lround(2.0 * times.Unit * Rate)));
    EXPECT_EQ(dot.front(), 0);
    EXPECT_EQ(dot.back(), 0);
    const double sineStep = 0.5 * 32767.0 * 2.0 * std::numbers::pi * Hertz / Rate;
    int largest = 0;
    int loudest = 0;
    for (std::size_t n = 1; n < dot.size(); ++n) {
        largest = std::max(largest, std::abs(dot[n] - dot[n - 1]));
        loudest = std::max(loudest, std::abs(static_cast<int>(dot[n])));
    }
    EXPECT_LE(largest, sineStep + 1.0);
    EXPECT_GT(loudest, 0.49 * 32767.0);
}

} // namespace
