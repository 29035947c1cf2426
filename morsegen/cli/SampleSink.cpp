#include "SampleSink.h"

#include "Sound.h"
#include "SoundFileWriter.h"

namespace morse {

namespace {

// A sound file, or standard output, written as the samples come.
class FileSink : public SampleSink {
public:
    FileSink(const std::string& path, const std::optional<std::string>& format)
        : writer_(path, format, platform::SoundSampleRate)
    {
    }

    bool Write(std::span<const std::int16_t> samples) override
    {
        writer_.Write(samples);
        return true;
    }

    void Finish() override { writer_.Finish(); }

private:
    SoundFileWriter writer_;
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
    return std::make_unique<FileSink>(path, format);
}

std::unique_ptr<SampleSink> PlaybackSink() { return std::make_unique<Playback>(); }

} // namespace morse
