#include "MorseTones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

using wavgen::UnitSamples;

// Rising zero crossings: one per period of the tone.
int CountPeriods(const std::vector<std::int16_t>& samples, std::size_t end)
{
    int periods = 0;
    for (std::size_t n = 1; n < end; ++n)
        if (samples[n - 1] < 0 && samples[n] >= 0)
            ++periods;
    return periods;
}

int LargestStep(const std::vector<std::int16_t>& samples)
{
    int largest = 0;
    for (std::size_t n = 1; n < samples.size(); ++n)
        largest = std::max(largest, std::abs(samples[n] - samples[n - 1]));
    return largest;
}

TEST(MorseTones, EachSoundIsKeyedToneThenSilenceWithoutClicks)
{
    // At full level a 700 Hz sine moves at most this much from one sample to
    // the next; a click (a hard start or stop) would jump further.
    const double sineStep =
        wavgen::Amplitude * 32767.0 * 2.0 * std::numbers::pi * wavgen::ToneHertz / wavgen::SampleRate;
    // 60 ms of 700 Hz is 42 periods.
    const int periodsPerUnit = 42;

    for (const auto& sound : wavgen::SoundFiles) {
        SCOPED_TRACE(std::string(sound.Name));
        const auto samples = wavgen::KeyedTone(sound.ToneUnits, sound.SilenceUnits);
        const std::size_t toneEnd = static_cast<std::size_t>(sound.ToneUnits) * UnitSamples;

        ASSERT_EQ(samples.size(), static_cast<std::size_t>(sound.ToneUnits + sound.SilenceUnits) * UnitSamples);
        EXPECT_TRUE(std::all_of(samples.begin() + toneEnd, samples.end(), [](auto s) { return s == 0; }));
        EXPECT_LE(LargestStep(samples), std::ceil(sineStep));
        if (sound.ToneUnits == 0)
            continue;
        EXPECT_EQ(samples.front(), 0);
        EXPECT_NEAR(CountPeriods(samples, toneEnd), periodsPerUnit * sound.ToneUnits, 1);
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        EXPECT_NEAR(*high, wavgen::Amplitude * 32767, 50);
        EXPECT_NEAR(*low, -wavgen::Amplitude * 32767, 50);
        // Full level only once the 5 ms rise is over.
        const auto rise = samples.begin() + wavgen::EdgeSamples / 2;
        EXPECT_LT(*std::max_element(samples.begin(), rise), wavgen::Amplitude * 32767 * 0.6);
    }
}

} // namespace
