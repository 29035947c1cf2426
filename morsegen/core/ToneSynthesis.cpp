#include "ToneSynthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morse {

namespace {

std::size_t SamplesOf(double seconds, int sampleRate)
{
    return static_cast<std::size_t>(std::max(0L, std::lround(seconds * sampleRate)));
}

} // namespace

ToneSamples KeyedTone(double hertz, std::size_t keyedCount, std::size_t totalCount, int sampleRate)
{
    const std::size_t edgeCount =
        keyedCount == 0 ? 0 : std::max<std::size_t>(1, SamplesOf(ToneEdgeSeconds, sampleRate));
    // From the start of the rise to the end of the fall.
    const std::size_t toneCount = keyedCount == 0 ? 0 : keyedCount + edgeCount;
    constexpr double Amplitude = 0.5 * 32767.0;
    ToneSamples samples(std::max(toneCount, totalCount), 0);
    for (std::size_t i = 0; i < toneCount; ++i) {
        // Distance in samples from the nearer end of the tone: the level is
        // half at half an edge from either end.
        const double fromEdge = static_cast<double>(std::min(i, toneCount - i));
        const double edge = static_cast<double>(edgeCount);
        const double gain = fromEdge >= edge ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * fromEdge / edge);
        const double phase = 2.0 * std::numbers::pi * hertz * static_cast<double>(i) / sampleRate;
        samples[i] = static_cast<std::int16_t>(std::lround(Amplitude * gain * std::sin(phase)));
    }
    return samples;
}

std::array<ToneSamples, 4> SynthesizePieces(const KeyingTimes& times, double hertz, int sampleRate)
{
    // Each length is rounded once, whole, and the pieces are cut from the
    // rounded lengths, so that no gap spanning several pieces gathers their
    // rounding: a dot's gap is the unit, a dash's tone its three units
    // rounded as one, the gaps between characters and words each one number.
    const std::size_t unit = SamplesOf(times.Unit, sampleRate);
    const std::size_t dash = SamplesOf(3.0 * times.Unit, sampleRate);
    const std::size_t charGap = std::max(unit, SamplesOf(times.CharGap, sampleRate));
    const std::size_t wordGap = std::max(charGap, SamplesOf(times.WordGap, sampleRate));
    return {
        KeyedTone(hertz, unit, 2 * unit, sampleRate),
        KeyedTone(hertz, dash, dash + unit, sampleRate),
        KeyedTone(hertz, 0, charGap - unit, sampleRate),
        KeyedTone(hertz, 0, wordGap - charGap, sampleRate),
    };
}

} // namespace morse
