#include "SoundFileWriter.h"

#include "Errors.h"
#include "SaveFile.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace morse {

namespace {

struct Format {
    const char* Name;
    std::array<const char*, 2> Extensions;
    int Code; // libsndfile's major format and sample encoding
};

constexpr int NoFormat = 0;

#ifdef SF_FORMAT_MPEG
constexpr int Mp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
#else
constexpr int Mp3 = NoFormat;
#endif

const std::array<Format, 5> Formats = {{
    {"wav", {".wav", nullptr}, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"flac", {".flac", nullptr}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"ogg", {".ogg", ".oga"}, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"opus", {".opus", nullptr}, SF_FORMAT_OGG | SF_FORMAT_OPUS},
    {"mp3", {".mp3", nullptr}, Mp3},
}};

const Format& Wav() { return Formats[0]; }

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The extension of the path's last part, with its dot, or empty.
std::string ExtensionOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

std::string KnownNames()
{
    std::string names;
    for (const Format& format : Formats)
        names += (names.empty() ? "" : ", ") + std::string(format.Name);
    return names;
}

bool Writable(const Format& format, int sampleRate)
{
    if (format.Code == NoFormat)
        return false;
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = format.Code;
    return sf_format_check(&info) != 0;
}

const std::string StandardOutput = "-";

// The error for the writer's target: a file's names the file, standard
// output's says so.
platform::Error TargetError(const std::string& path, const std::string& reason)
{
    if (path == StandardOutput)
        return platform::Error("Nie można wypisać dźwięku na standardowe wyjście. " + reason + ".");
    return platform::FileSaveError(path, reason);
}

// The format asked for: by name, else by the path's extension.
const Format& ChosenFormat(const std::string& path, const std::optional<std::string>& name, int sampleRate)
{
    const Format* chosen = nullptr;
    if (name) {
        const std::string wanted = Lower(*name);
        for (const Format& format : Formats)
            if (wanted == format.Name)
                chosen = &format;
        if (chosen == nullptr)
            throw platform::Error("Nieznany format dźwięku \u201E" + *name + "\u201D; znane formaty: " + KnownNames() +
                                  ".");
    } else if (path == StandardOutput) {
        chosen = &Wav();
    } else {
        const std::string extension = Lower(ExtensionOf(path));
        if (extension.empty())
            chosen = &Wav();
        for (const Format& format : Formats)
            for (const char* known : format.Extensions)
                if (known != nullptr && extension == known)
                    chosen = &format;
        if (chosen == nullptr)
            throw TargetError(path, "Rozszerzenie \u201E" + ExtensionOf(path) +
                                        "\u201D nie wskazuje formatu dźwięku; znane formaty: " + KnownNames());
    }
    if (!Writable(*chosen, sampleRate)) {
        std::string upper(chosen->Name);
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        throw TargetError(path, "Ta wersja biblioteki libsndfile nie zapisuje formatu " + upper);
    }
    return *chosen;
}

// The reason a call into libsndfile failed: the system's, in Polish, where
// it left an errno, else libsndfile's own words.
std::string Reason(SNDFILE* file, int error)
{
    if (error != 0)
        return platform::SystemReason(error);
    const char* words = sf_strerror(file);
    return std::string("Błąd biblioteki libsndfile (") + (words != nullptr ? words : "nieznany") + ")";
}

// The errno of writing all bytes to the descriptor where it stands, or 0.
int WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

constexpr std::uint32_t OpenLength = 0xFFFFFFFF;
constexpr std::size_t WavHeaderSize = 44;
constexpr off_t RiffLengthAt = 4;
constexpr off_t DataLengthAt = 40;
// The most samples a WAV file's lengths can count, in bytes.
constexpr std::uint64_t MaxWavData = OpenLength - (WavHeaderSize - 8);

// A PCM WAV header, 16-bit mono, for dataSize bytes of samples.
std::string WavHeader(int sampleRate, std::uint32_t dataSize)
{
    std::string bytes;
    bytes += "RIFF";
    PutLittleEndian(bytes, dataSize == OpenLength ? OpenLength : WavHeaderSize - 8 + dataSize, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4); // the format chunk's size
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, 1, 2);  // mono
    PutLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate) * 2, 4); // bytes a second
    PutLittleEndian(bytes, 2, 2);                                          // bytes a frame
    PutLittleEndian(bytes, 16, 2);                                         // bits a sample
    bytes += "data";
    PutLittleEndian(bytes, dataSize, 4);
    return bytes;
}

// libsndfile's view of standard output for the formats it streams itself:
// written in order, the position counted here. A seek to where it already
// is succeeds; any other fails, as on a pipe.
struct StreamedOutput {
    int Fd = STDOUT_FILENO;
    sf_count_t At = 0;
    int Error = 0;
};

SF_VIRTUAL_IO StreamedIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* data) { return static_cast<StreamedOutput*>(data)->At; };
    io.seek = [](sf_count_t offset, int whence, void* data) {
        auto& out = *static_cast<StreamedOutput*>(data);
        const sf_count_t target = whence == SEEK_CUR ? out.At + offset : whence == SEEK_END ? out.At + offset : offset;
        return target == out.At ? out.At : sf_count_t{-1};
    };
    io.read = [](void*, sf_count_t, void*) { return sf_count_t{0}; };
    io.write = [](const void* bytes, sf_count_t count, void* data) {
        auto& out = *static_cast<StreamedOutput*>(data);
        if (out.Error != 0)
            return sf_count_t{0};
        out.Error = WriteAll(out.Fd, bytes, static_cast<std::size_t>(count));
        if (out.Error != 0)
            return sf_count_t{0};
        out.At += count;
        return count;
    };
    io.tell = [](void* data) { return static_cast<StreamedOutput*>(data)->At; };
    return io;
}

struct Closer {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

struct SoundFileWriter::State {
    std::string Path;
    int SampleRate = 0;
    // A file: the save in progress and libsndfile writing into it.
    std::optional<platform::StreamedSave> Save;
    // Standard output: WAV written here, other formats through libsndfile.
    bool RawWav = false;
    off_t StartedAt = -1; // where the WAV began, when standard output is a regular file
    std::uint64_t DataBytes = 0;
    // A WAV file, whose RIFF header counts its bytes in 32 bits.
    bool LimitedWav = false;
    StreamedOutput Out;
    SF_VIRTUAL_IO Io{};
    std::unique_ptr<SNDFILE, Closer> File;
    bool Finished = false;
};

SoundFileWriter::SoundFileWriter(const std::string& path, const std::optional<std::string>& format, int sampleRate)
    : state_(std::make_unique<State>())
{
    State& state = *state_;
    state.Path = path;
    state.SampleRate = sampleRate;
    const Format& chosen = ChosenFormat(path, format, sampleRate);
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = chosen.Code;
    if (path == StandardOutput) {
        if (&chosen == &Wav()) {
            state.RawWav = true;
            struct stat status {};
            if (::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode))
                state.StartedAt = ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
            const std::string header = WavHeader(sampleRate, OpenLength);
            if (const int error = WriteAll(STDOUT_FILENO, header.data(), header.size()))
                throw TargetError(path, platform::SystemReason(error));
            return;
        }
        state.Io = StreamedIo();
        errno = 0;
        state.File.reset(sf_open_virtual(&state.Io, SFM_WRITE, &info, &state.Out));
        if (!state.File)
            throw TargetError(path, Reason(nullptr, state.Out.Error));
        return;
    }
    state.Save.emplace(path);
    state.LimitedWav = &chosen == &Wav();
    errno = 0;
    state.File.reset(sf_open_fd(state.Save->Descriptor(), SFM_WRITE, &info, SF_FALSE));
    if (!state.File)
        throw TargetError(path, Reason(nullptr, errno));
}

SoundFileWriter::~SoundFileWriter() = default;

void SoundFileWriter::Write(std::span<const std::int16_t> samples)
{
    State& state = *state_;
    if (samples.empty())
        return;
    if (state.RawWav) {
        // WAV samples are little-endian, as this machine's are.
        static_assert(std::endian::native == std::endian::little);
        if (const int error = WriteAll(STDOUT_FILENO, samples.data(), samples.size_bytes()))
            throw TargetError(state.Path, platform::SystemReason(error));
        state.DataBytes += samples.size_bytes();
        return;
    }
    if (state.LimitedWav) {
        if (state.DataBytes + samples.size_bytes() > MaxWavData)
            throw TargetError(state.Path, "Plik WAV mieści najwyżej 4 GiB dźwięku (ponad 12 godzin); dłuższy "
                                          "dźwięk można zapisać jako FLAC, OGG albo Opus");
        state.DataBytes += samples.size_bytes();
    }
    errno = 0;
    const auto count = static_cast<sf_count_t>(samples.size());
    if (sf_write_short(state.File.get(), samples.data(), count) != count) {
        const int error = state.Save ? errno : state.Out.Error;
        throw TargetError(state.Path, Reason(state.File.get(), error));
    }
}

void SoundFileWriter::Finish()
{
    State& state = *state_;
    if (state.Finished)
        return;
    state.Finished = true;
    if (state.RawWav) {
        // A regular file can take the lengths after all, when they fit.
        if (state.StartedAt >= 0 && state.DataBytes <= MaxWavData) {
            const std::string header = WavHeader(state.SampleRate, static_cast<std::uint32_t>(state.DataBytes));
            if (::pwrite(STDOUT_FILENO, header.data() + RiffLengthAt, 4, state.StartedAt + RiffLengthAt) != 4 ||
                ::pwrite(STDOUT_FILENO, header.data() + DataLengthAt, 4, state.StartedAt + DataLengthAt) != 4)
                throw TargetError(state.Path, platform::SystemReason(errno));
        }
        return;
    }
    // Closing writes what libsndfile still holds and completes the header.
    errno = 0;
    const int closed = sf_close(state.File.release());
    if (closed != 0) {
        const int error = state.Save ? errno : state.Out.Error;
        throw TargetError(state.Path, error != 0 ? platform::SystemReason(error) : sf_error_number(closed));
    }
    if (state.Save)
        state.Save->Commit();
}

std::vector<SoundFileFormat> SoundFileFormats()
{
    std::vector<SoundFileFormat> formats;
    formats.reserve(Formats.size());
    for (const Format& format : Formats)
        formats.push_back({format.Name, Writable(format, 48000)});
    return formats;
}

} // namespace morse
