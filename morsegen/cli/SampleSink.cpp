#include "SampleSink.h"

#include "Errors.h"
#include "OutputWriter.h"
#include "Sound.h"
#include "WavWriter.h"

#include <vector>

namespace morse {

namespace {

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A WAV stream on standard output: its length is not known when the header
// goes out, so the header gives the largest, as streaming WAV writers do,
// and the samples follow as they come.
class WavStreamSink : public SampleSink {
public:
    WavStreamSink() : out_(1, "dźwięku na standardowe wyjście")
    {
        constexpr std::uint32_t Unknown = 0xFFFFFFFFu;
        std::string header = "RIFF";
        PutLittleEndian(header, Unknown, 4);
        header += "WAVEfmt ";
        PutLittleEndian(header, 16, 4);
        PutLittleEndian(header, 1, 2); // PCM
        PutLittleEndian(header, 1, 2); // mono
        PutLittleEndian(header, platform::SoundSampleRate, 4);
        PutLittleEndian(header, platform::SoundSampleRate * 2, 4);
        PutLittleEndian(header, 2, 2);
        PutLittleEndian(header, 16, 2);
        header += "data";
        PutLittleEndian(header, Unknown, 4);
        out_.Append(header);
    }

    bool Write(std::span<const std::int16_t> samples) override
    {
        std::string bytes;
        bytes.reserve(samples.size() * 2);
        for (std::int16_t sample : samples)
            PutLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
        out_.Append(bytes);
        return true;
    }

    void Finish() override { out_.Flush(); }

private:
    OutputWriter out_;
};

// TODO(merge): morse::SoundFileWriter streams every format to a file; this
// keeps the WAV file whole in memory until then.
class WavFileSink : public SampleSink {
public:
    explicit WavFileSink(std::string path) : path_(std::move(path)) {}

    bool Write(std::span<const std::int16_t> samples) override
    {
        samples_.insert(samples_.end(), samples.begin(), samples.end());
        return true;
    }

    void Finish() override { WriteWavFile(path_, samples_, platform::SoundSampleRate); }

private:
    std::string path_;
    std::vector<std::int16_t> samples_;
};

class Playback : public SampleSink {
public:
    bool Write(std::span<const std::int16_t> samples) override
    {
        samples_.assign(samples.begin(), samples.end());
        return platform::PlaySamples(samples_);
    }

    void Finish() override { platform::EndSoundRun(); }

private:
    platform::SoundSamples samples_;
};

} // namespace

std::unique_ptr<SampleSink> SoundFileSink(const std::string& path, const std::optional<std::string>& format)
{
    if (format && *format != "wav")
        throw platform::Error("Zapis w formacie " + *format + " nie jest dostępny.");
    if (path == "-")
        return std::make_unique<WavStreamSink>();
    return std::make_unique<WavFileSink>(path);
}

std::unique_ptr<SampleSink> PlaybackSink() { return std::make_unique<Playback>(); }

} // namespace morse
