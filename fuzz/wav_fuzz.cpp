// Fuzzes the reader and decoder that turn a sound file into samples (its
// RIFF chunk read, then libsndfile reading it from memory in blocks).
//
// Invariants: the file read through ReadWavFile is the input itself, or its
// RIFF chunk when its header gives a shorter length; a refused file leaves
// no samples and a reason; an accepted one gives samples of the output
// format, never more than the longest sound a file may hold, and the same
// ones when decoded again. Run with a memory limit (-rss_limit_mb): a small
// input must never make a large result.

#include "FuzzSupport.h"
#include "WavDecoder.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::MemoryFile file;
    file.Write(data, size);
    const std::string bytes = platform::ReadWavFile(file.Path());
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(bytes.size() <= size);
    FUZZ_CHECK(input.starts_with(bytes));
    FUZZ_CHECK(bytes.size() == size || input.starts_with("RIFF"));

    platform::SoundSamples samples;
    std::string reason;
    const bool decoded = platform::DecodeWav(bytes, samples, reason);
    if (!decoded) {
        FUZZ_CHECK(samples.empty());
        FUZZ_CHECK(!reason.empty());
        return 0;
    }
    const auto longest = static_cast<std::size_t>(platform::SoundSampleRate * platform::MaxWavDuration.count()) + 1;
    FUZZ_CHECK(samples.size() <= longest);

    platform::SoundSamples again;
    std::string reasonAgain;
    FUZZ_CHECK(platform::DecodeWav(bytes, again, reasonAgain));
    FUZZ_CHECK(again == samples);
    return 0;
}
