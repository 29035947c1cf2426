/*
 * Synthesises keyed sine tones and wraps samples in WAV headers. There are two paths: KeyedTone
 * makes 16-bit samples at the fixed SampleRate for the one-argument WavFile, while KeyedToneAt
 * makes doubles at a chosen rate for the WavFile that takes a layout. Both paths share Envelope
 * for the edges and WavHeader for the headers. A signal doesn't record its rate, so the rate given
 * to KeyedToneAt must match the layout's Rate, or pitch and timing change on playback.
 */
#include "MorseTones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

namespace wavgen {

namespace {

// Rises from 0 to 1 over the first edge and falls back over the last, so the
// tone's first and last samples are zero and its level changes smoothly.
double Envelope(int sample, int toneSamples, int edgeSamples = EdgeSamples)
{
    // The nearer end of the tone decides the level, which makes the rise and the fall mirror each
    // other. With 240 edge samples, a distance of 120 gives 0.5 * (1 - cos(pi / 2)) = 0.5.
    const int distanceToEdge = std::min(sample, toneSamples - sample);
    if (distanceToEdge >= edgeSamples)
        return 1.0;
    return 0.5 * (1.0 - std::cos(std::numbers::pi * distanceToEdge / edgeSamples));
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

constexpr std::uint32_t PcmFormat = 1;
constexpr std::uint32_t FloatFormat = 3;

// A WAV file's RIFF, format and data headers, for dataSize bytes of samples
// that follow them.
std::vector<std::uint8_t> WavHeader(std::uint32_t format, std::uint32_t channels, std::uint32_t rate,
                                    std::uint32_t bytesPerSample, std::uint32_t dataSize)
{
    constexpr std::uint32_t FormatChunkSize = 16;
    std::vector<std::uint8_t> bytes;
    AppendTag(bytes, "RIFF");
    // The RIFF size counts what follows this field: 4 for the WAVE tag, 24 for the format chunk
    // and 8 + dataSize for the data chunk. The dot's 11520 data bytes give 11556.
    AppendLittleEndian(bytes, 4 + (8 + FormatChunkSize) + (8 + dataSize), 4);
    AppendTag(bytes, "WAVE");
    AppendTag(bytes, "fmt ");
    AppendLittleEndian(bytes, FormatChunkSize, 4);
    AppendLittleEndian(bytes, format, 2);
    AppendLittleEndian(bytes, channels, 2);
    AppendLittleEndian(bytes, rate, 4);
    // Bytes per second, then bytes per frame across the channels: 48000 Hz mono at 2 bytes gives
    // 96000 and 2.
    AppendLittleEndian(bytes, rate * channels * bytesPerSample, 4);
    AppendLittleEndian(bytes, channels * bytesPerSample, 2);
    AppendLittleEndian(bytes, 8 * bytesPerSample, 2);
    AppendTag(bytes, "data");
    AppendLittleEndian(bytes, dataSize, 4);
    return bytes;
}

} // namespace

std::vector<std::int16_t> KeyedTone(int toneUnits, int silenceUnits)
{
    const int toneSamples = toneUnits * UnitSamples;
    // The zero fill is the silence, as the loop writes only the tone part. With no tone units the
    // loop doesn't run and all samples stay zero.
    std::vector<std::int16_t> samples((toneUnits + silenceUnits) * UnitSamples, 0);
    for (int n = 0; n < toneSamples; ++n) {
        // Phase comes from n each time instead of being added up, so rounding errors don't
        // accumulate along the tone.
        const double phase = 2.0 * std::numbers::pi * ToneHertz * n / SampleRate;
        const double value = Amplitude * 32767.0 * Envelope(n, toneSamples) * std::sin(phase);
        samples[n] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples)
{
    constexpr std::uint32_t BytesPerSample = 2;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * BytesPerSample);
    std::vector<std::uint8_t> bytes = WavHeader(PcmFormat, 1, SampleRate, BytesPerSample, dataSize);
    for (std::int16_t sample : samples)
        AppendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

std::vector<double> KeyedToneAt(int rate, int toneUnits, int silenceUnits)
{
    // Rounds to the nearest sample, for rates where a unit isn't a whole number of them: at 11025
    // Hz, 60 ms is 661.5 samples and becomes 662.
    const auto samplesFor = [rate](int milliseconds) {
        return static_cast<int>(std::lround(static_cast<double>(rate) * milliseconds / 1000));
    };
    const int toneSamples = samplesFor(toneUnits * UnitMilliseconds);
    const int edgeSamples = std::max(1, samplesFor(EdgeMilliseconds));
    // The total is rounded from the whole duration, not summed from rounded parts. A dot at 11025
    // Hz has 1323 samples, 662 of tone and 661 of silence.
    std::vector<double> signal(static_cast<std::size_t>(samplesFor((toneUnits + silenceUnits) * UnitMilliseconds)));
    for (int n = 0; n < toneSamples; ++n) {
        const double phase = 2.0 * std::numbers::pi * ToneHertz * n / rate;
        signal[static_cast<std::size_t>(n)] = Amplitude * Envelope(n, toneSamples, edgeSamples) * std::sin(phase);
    }
    return signal;
}

std::vector<std::uint8_t> WavFile(const WavLayout& layout, const std::vector<double>& signal)
{
    const auto channels = static_cast<std::uint32_t>(layout.Channels);
    const auto bytesPerSample = static_cast<std::uint32_t>(layout.Bits / 8);
    const auto rate = static_cast<std::uint32_t>(layout.Rate);
    // The signal holds one value per frame, so its size is multiplied by the channel count.
    const auto dataSize = static_cast<std::uint32_t>(signal.size() * channels * bytesPerSample);
    std::vector<std::uint8_t> bytes =
        WavHeader(layout.Float ? FloatFormat : PcmFormat, channels, rate, bytesPerSample, dataSize);
    for (double value : signal) {
        const double clamped = std::clamp(value, -1.0, 1.0);
        std::uint32_t encoded = 0;
        if (layout.Float) {
            const float asFloat = static_cast<float>(clamped);
            // Copies the float's bit pattern unchanged; a numeric cast would drop the fraction.
            // Float layouts need Bits at 32 so that all four bytes are written.
            std::memcpy(&encoded, &asFloat, sizeof encoded);
        } else if (layout.Bits == 8) {
            // 8-bit WAV samples are unsigned, silence at 128.
            encoded = static_cast<std::uint32_t>(std::lround(128.0 + 127.0 * clamped));
        } else {
            // Scaling by the positive maximum keeps both ends in range: in 16 bits, -1 becomes
            // -32767, whose low two bytes are 0x8001.
            const double fullScale = layout.Bits == 16 ? 32767.0 : 2147483647.0;
            encoded = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(fullScale * clamped)));
        }
        for (std::uint32_t channel = 0; channel < channels; ++channel)
            AppendLittleEndian(bytes, encoded, static_cast<int>(bytesPerSample));
    }
    return bytes;
}

} // namespace wavgen
