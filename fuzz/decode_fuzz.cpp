// Fuzzes the audio decoder (ToneDecoder) with samples made of the input.
//
// The first bytes choose how the rest is heard:
//   byte 0      0: 16-bit little-endian samples, 1: 32-bit floats (any bit
//               pattern: NaN, infinities, huge values), 2: a 5 ms step of a
//               tone per byte, the byte its level (keying the fuzzer can shape)
//   bytes 1-2   the sample rate: 2000 to 96000 Hz for samples, to 8000 Hz
//               for a keyed tone
//   byte 3      samples: how many times they repeat (1 to 16), so that a
//               short input still lasts past the seconds held back to find
//               the tone; a keyed tone: its pitch
//   bytes 4-7   the seed of the block sizes the samples are fed in
//
// Invariants: no crash; the text holds only '.', '-', ' ', '/' and '\n';
// fed in blocks of varying size (from 1 sample up), the text is the same
// as fed all at once. Run with a memory limit (-rss_limit_mb): memory must
// not grow with the length of the sound.

#include "FuzzSupport.h"
#include "ToneDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t HeaderBytes = 8;

std::vector<float> Samples(const std::uint8_t* data, std::size_t size, int mode, int rate, unsigned choice)
{
    const std::uint8_t* payload = data + HeaderBytes;
    const std::size_t length = size - HeaderBytes;
    std::vector<float> samples;
    if (mode == 2) {
        const double hertz = std::min(300.0 + 10.0 * choice, 0.45 * rate);
        const auto step = static_cast<std::size_t>(rate / 200);
        samples.reserve(length * step);
        for (std::size_t i = 0; i < length; ++i) {
            for (std::size_t k = 0; k < step; ++k) {
                const double time = static_cast<double>(samples.size()) / rate;
                samples.push_back(
                    static_cast<float>(payload[i] / 255.0 * std::sin(2.0 * std::numbers::pi * hertz * time)));
            }
        }
        return samples;
    }
    std::vector<float> once;
    if (mode == 0) {
        for (std::size_t i = 0; i + 1 < length; i += 2) {
            const auto value = static_cast<std::int16_t>(payload[i] | payload[i + 1] << 8);
            once.push_back(static_cast<float>(value / 32768.0));
        }
    } else {
        for (std::size_t i = 0; i + 3 < length; i += 4) {
            float value = 0.0F;
            std::memcpy(&value, payload + i, sizeof value);
            once.push_back(value);
        }
    }
    const std::size_t repeats = 1 + choice % 16;
    samples.reserve(once.size() * repeats);
    for (std::size_t r = 0; r < repeats; ++r) {
        samples.insert(samples.end(), once.begin(), once.end());
    }
    return samples;
}

std::string Decode(const std::vector<float>& samples, int rate, std::uint32_t seed)
{
    std::string text;
    morse::ToneDecoder decoder(rate, [&](std::string_view code) { text += code; });
    std::uint32_t state = seed | 1U;
    for (std::size_t start = 0; start < samples.size();) {
        std::size_t block = samples.size();
        if (seed != 0) {
            // xorshift32: blocks from 1 sample to a few thousand.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            block = 1 + state % (state % 4 == 0 ? 7 : 5000);
        }
        block = std::min(block, samples.size() - start);
        decoder.Feed(std::span<const float>(samples).subspan(start, block));
        start += block;
    }
    decoder.Finish();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < HeaderBytes) {
        return 0;
    }
    const int mode = data[0] % 3;
    const unsigned rateChoice = data[1] | data[2] << 8;
    const int rate =
        mode == 2 ? 2000 + static_cast<int>(rateChoice % 6001) : 2000 + static_cast<int>(rateChoice % 94001);
    std::uint32_t seed = 0;
    std::memcpy(&seed, data + 4, sizeof seed);
    const std::vector<float> samples = Samples(data, size, mode, rate, data[3]);

    const std::string whole = Decode(samples, rate, 0);
    FUZZ_CHECK(whole.find_first_not_of(".- /\n") == std::string::npos);
    // Text, once there is any, ends with one line end.
    FUZZ_CHECK(whole.empty() || (whole.back() == '\n' && whole.find('\n') == whole.size() - 1));
    FUZZ_CHECK(Decode(samples, rate, seed == 0 ? 1 : seed) == whole);
    return 0;
}
