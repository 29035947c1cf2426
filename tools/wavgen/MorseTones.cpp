#include "MorseTones.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace wavgen {

namespace {

// Rises from 0 to 1 over the first edge and falls back over the last, so the
// tone's first and last samples are zero and its level changes smoothly.
double Envelope(int sample, int toneSamples)
{
    const int distanceToEdge = std::min(sample, toneSamples - sample);
    if (distanceToEdge >= EdgeSamples)
        return 1.0;
    return 0.5 * (1.0 - std::cos(std::numbers::pi * distanceToEdge / EdgeSamples));
}

void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void AppendTag(std::vector<std::uint8_t>& bytes, std::string_view tag)
{
    bytes.insert(bytes.end(), tag.begin(), tag.end());
}

} // namespace

std::vector<std::int16_t> KeyedTone(int toneUnits, int silenceUnits)
{
    const int toneSamples = toneUnits * UnitSamples;
    std::vector<std::int16_t> samples((toneUnits + silenceUnits) * UnitSamples, 0);
    for (int n = 0; n < toneSamples; ++n) {
        const double phase = 2.0 * std::numbers::pi * ToneHertz * n / SampleRate;
        const double value = Amplitude * 32767.0 * Envelope(n, toneSamples) * std::sin(phase);
        samples[n] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples)
{
    constexpr std::uint32_t Channels = 1;
    constexpr std::uint32_t BytesPerSample = 2;
    constexpr std::uint32_t PcmFormat = 1;
    constexpr std::uint32_t FormatChunkSize = 16;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * BytesPerSample);

    std::vector<std::uint8_t> bytes;
    AppendTag(bytes, "RIFF");
    AppendLittleEndian(bytes, 4 + (8 + FormatChunkSize) + (8 + dataSize), 4);
    AppendTag(bytes, "WAVE");
    AppendTag(bytes, "fmt ");
    AppendLittleEndian(bytes, FormatChunkSize, 4);
    AppendLittleEndian(bytes, PcmFormat, 2);
    AppendLittleEndian(bytes, Channels, 2);
    AppendLittleEndian(bytes, SampleRate, 4);
    AppendLittleEndian(bytes, SampleRate * Channels * BytesPerSample, 4);
    AppendLittleEndian(bytes, Channels * BytesPerSample, 2);
    AppendLittleEndian(bytes, 8 * BytesPerSample, 2);
    AppendTag(bytes, "data");
    AppendLittleEndian(bytes, dataSize, 4);
    for (std::int16_t sample : samples)
        AppendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

} // namespace wavgen
