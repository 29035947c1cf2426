#pragma once
// Where the command line's sound goes as it is made: a sound file, standard
// output or the sound device, each taking the samples piece by piece, so
// that no more than one piece is ever held.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace morse {

class SampleSink {
public:
    virtual ~SampleSink() = default;
    // Takes the next samples (16-bit mono at platform::SoundSampleRate).
    // Returns false once playback has been stopped (by a signal).
    virtual bool Write(std::span<const std::int16_t> samples) = 0;
    // Completes the output; a sink destroyed without it leaves nothing behind.
    virtual void Finish() = 0;
};

// The sound written to the file at path, or to standard output for "-", in
// the format asked for (by default WAV). Throws platform::Error naming the
// file and the reason.
std::unique_ptr<SampleSink> SoundFileSink(const std::string& path, const std::optional<std::string>& format);

// The sound played through the program's sound output, as the window plays.
std::unique_ptr<SampleSink> PlaybackSink();

} // namespace morse
