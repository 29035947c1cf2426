#pragma once
// Writes 16-bit mono samples as they are made into a sound file, through
// libsndfile, so that memory stays flat however long the sound lasts.
//
// The format is the one the file's extension names (.wav, .flac, .ogg or
// .oga for Ogg Vorbis, .opus, .mp3), or the one given by name ("wav",
// "flac", "ogg", "opus", "mp3"); a name without an extension is WAV. A
// format this build of libsndfile cannot write is refused by name.
//
// A file is written to a temporary file beside it (platform::StreamedSave,
// with every rule of platform::SaveFile: links followed, mode and owner
// kept, a read-only file refused with platform::FileReadOnlyError), which
// Finish() puts in place; a writer destroyed without Finish() leaves the
// target as it was and no temporary file. A WAV file holds at most the 4 GiB
// its header can count (over 12 hours at 48 kHz); more is refused, saying
// which formats take it.
//
// The path "-" is standard output, written as the samples come. WAV there
// has a header with the lengths left open (0xFFFFFFFF, the convention for
// a stream whose end is unknown) followed by the raw samples; when standard
// output is a regular file the lengths are filled in by Finish(). Other
// formats are streamed by libsndfile itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morse {

class SoundFileWriter {
public:
    // Throws platform::FileSaveError (platform::FileReadOnlyError for a
    // read-only file) naming the file and the reason, or platform::Error
    // for standard output, an unknown format or one libsndfile cannot write.
    SoundFileWriter(const std::string& path, const std::optional<std::string>& format, int sampleRate);
    ~SoundFileWriter();
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    // Throws as the constructor does when the samples cannot be written.
    void Write(std::span<const std::int16_t> samples);
    // Completes the file: its header, and the file put in place.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The format names the writer knows, and whether this build of libsndfile
// can write each ("mp3" needs a libsndfile built with LAME).
struct SoundFileFormat {
    std::string Name;
    bool Writable;
};
std::vector<SoundFileFormat> SoundFileFormats();

} // namespace morse
