#include "ToneSynthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morse {

ToneSamples KeyedTone(double hertz, double toneSeconds, double totalSeconds, int sampleRate)
{
    const auto toneCount = static_cast<std::size_t>(std::lround(toneSeconds * sampleRate));
    const auto totalCount = std::max(toneCount, static_cast<std::size_t>(std::lround(totalSeconds * sampleRate)));
    const double edgeCount = std::min(ToneEdgeSeconds * sampleRate, toneCount / 2.0);
    constexpr double Amplitude = 0.5 * 32767.0;
    ToneSamples samples(totalCount, 0);
    for (std::size_t i = 0; i < toneCount; ++i) {
        // Distance in samples from the nearer end of the tone.
        const double fromEdge = std::min<double>(i, toneCount - i);
        const double gain = fromEdge >= edgeCount ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * fromEdge / edgeCount);
        const double phase = 2.0 * std::numbers::pi * hertz * static_cast<double>(i) / sampleRate;
        samples[i] = static_cast<std::int16_t>(std::lround(Amplitude * gain * std::sin(phase)));
    }
    return samples;
}

std::array<ToneSamples, 4> SynthesizePieces(const KeyingTimes& times, double hertz, int sampleRate)
{
    const auto silence = [&](SoundPiece piece) {
        return KeyedTone(hertz, 0.0, PieceSeconds(piece, times), sampleRate);
    };
    return {
        KeyedTone(hertz, times.Unit, PieceSeconds(SoundPiece::Dot, times), sampleRate),
        KeyedTone(hertz, 3.0 * times.Unit, PieceSeconds(SoundPiece::Dash, times), sampleRate),
        silence(SoundPiece::CharGap),
        silence(SoundPiece::WordGap),
    };
}

} // namespace morse
