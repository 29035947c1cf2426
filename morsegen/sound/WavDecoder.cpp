#include "WavDecoder.h"

#include "DataFile.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

namespace platform {

namespace {

constexpr SDL_AudioFormat OutputFormat = AUDIO_S16SYS;
constexpr Uint8 OutputChannels = 1;

constexpr double DefaultToneHertz = 880.0;
constexpr int DefaultToneMilliseconds = 150;
constexpr int DefaultToneRampMilliseconds = 5;
constexpr double DefaultToneAmplitude = 0.3 * 32767.0;

// SDL's converter holds back the last frames of its input for the resampling
// filter and does not give them out on a flush (SDL 2.26 loses the last 512
// frames of a 44.1 kHz file). Silence after the file pushes them out; the
// result is then cut to the file's own length. A tenth of a second is several
// times the filter's reach at every rate.
constexpr int TailPaddingDivisor = 10;

// Samples (of all channels) read from a file at a time.
constexpr std::size_t BlockSamples = 65536;

struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t LittleEndian16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}

// For plain samples (PCM, float, A-law, mu-law) a frame is one sample per
// channel. A header whose frame size says otherwise contradicts itself, and
// readers disagree on which of its figures to believe (SDL left part of such
// a file's samples unwritten): it is refused rather than guessed at.
bool FrameSizeFitsSamples(std::string_view bytes, std::string& reason)
{
    constexpr std::uint16_t Pcm = 1;
    constexpr std::uint16_t Float = 3;
    constexpr std::uint16_t ALaw = 6;
    constexpr std::uint16_t MuLaw = 7;
    // The chunks after "RIFF", its length and "WAVE": an id, a length, the body.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t length = LittleEndian32(bytes, at + 4);
        if (bytes.substr(at, 4) == "fmt " && at + 8 + 16 <= bytes.size()) {
            const std::uint16_t tag = LittleEndian16(bytes, at + 8);
            const std::uint16_t channels = LittleEndian16(bytes, at + 8 + 2);
            const std::uint16_t frameSize = LittleEndian16(bytes, at + 8 + 12);
            const std::uint16_t bits = LittleEndian16(bytes, at + 8 + 14);
            if (tag != Pcm && tag != Float && tag != ALaw && tag != MuLaw)
                return true;
            const unsigned sampleBytes = tag == ALaw || tag == MuLaw ? 1u : (bits + 7u) / 8u;
            if (frameSize != channels * sampleBytes) {
                reason = "ramka próbek ma " + std::to_string(frameSize) + " B, a " + std::to_string(channels) +
                         " kanały po " + std::to_string(bits) + " bitów wymagają " +
                         std::to_string(channels * sampleBytes) + " B";
                return false;
            }
            return true;
        }
        // Chunks are padded to an even length.
        at += 8 + static_cast<std::size_t>(length) + (length & 1u);
    }
    return true;
}

// The limits of SoundFile.h: a rate or a length that no sound file of ours
// needs is refused from the header, before anything is read or converted.
bool WithinLimits(int rate, sf_count_t frames, std::string& reason)
{
    if (rate < MinWavRate || rate > MaxWavRate) {
        reason = "częstotliwość próbkowania " + std::to_string(rate) + " Hz leży poza przyjmowanym zakresem " +
                 std::to_string(MinWavRate) + "–" + std::to_string(MaxWavRate) + " Hz";
        return false;
    }
    if (frames > static_cast<sf_count_t>(rate) * MaxWavDuration.count()) {
        reason = "dźwięk trwa dłużej niż " + std::to_string(MaxWavDuration.count()) +
                 " s, najdłużej, ile może brzmieć jeden znak";
        return false;
    }
    return true;
}

// A WAV file whose data chunk claims more bytes than the file holds was cut
// short: libsndfile would play what there is, but a damaged dash could sound
// like a dot. Other formats are judged by the frames read against those
// their header counts.
bool DataChunkWhole(std::string_view bytes, std::string& reason)
{
    if (!bytes.starts_with("RIFF") || bytes.size() < 12 || bytes.substr(8, 4) != "WAVE")
        return true;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint64_t length = LittleEndian32(bytes, at + 4);
        const std::uint64_t present = bytes.size() - (at + 8);
        if (bytes.substr(at, 4) == "data") {
            if (length <= present)
                return true;
            reason = "plik jest ucięty: nagłówek zapowiada " + std::to_string(length) + " B próbek, a jest ich " +
                     std::to_string(present) + " B";
            return false;
        }
        at += 8 + length + (length & 1u);
    }
    return true;
}

// Whether the bytes begin as a container of those a sound of one symbol
// may come in: WAV (RIFF, RIFX, RF64), AIFF, AU, FLAC, Ogg (Vorbis, Opus).
// Everything else is refused before libsndfile sees it: its MPEG reader
// (mpg123) writes lines of its own on standard error for a damaged file,
// and MP3 pads the sound at both ends, which a dot cannot have.
bool KnownContainer(std::string_view bytes)
{
    for (const std::string_view magic : {"RIFF", "RIFX", "RF64", "FORM", ".snd", "fLaC", "OggS"})
        if (bytes.starts_with(magic))
            return true;
    return false;
}

// libsndfile's own words, after a Polish beginning.
std::string LibraryReason(SNDFILE* file)
{
    const char* words = sf_strerror(file);
    return std::string("biblioteka libsndfile nie odczytuje pliku (") +
           (words != nullptr && *words != '\0' ? words : "nieznany błąd") + ")";
}

// The bytes in memory as libsndfile's file: read and seek, never write.
struct MemoryFile {
    std::string_view Bytes;
    sf_count_t At = 0;
};

SF_VIRTUAL_IO MemoryIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* data) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->Bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* data) {
        auto& memory = *static_cast<MemoryFile*>(data);
        const auto size = static_cast<sf_count_t>(memory.Bytes.size());
        const sf_count_t base = whence == SEEK_CUR ? memory.At : whence == SEEK_END ? size : 0;
        memory.At = std::clamp<sf_count_t>(base + offset, 0, size);
        return memory.At;
    };
    io.read = [](void* buffer, sf_count_t count, void* data) {
        auto& memory = *static_cast<MemoryFile*>(data);
        const sf_count_t left = static_cast<sf_count_t>(memory.Bytes.size()) - memory.At;
        const sf_count_t got = std::clamp<sf_count_t>(count, 0, left);
        std::memcpy(buffer, memory.Bytes.data() + memory.At, static_cast<std::size_t>(got));
        memory.At += got;
        return got;
    };
    io.write = [](const void*, sf_count_t, void*) { return sf_count_t{0}; };
    io.tell = [](void* data) { return static_cast<MemoryFile*>(data)->At; };
    return io;
}

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

std::size_t OutputLength(std::size_t frames, int rate)
{
    return static_cast<std::size_t>(
        std::llround(static_cast<double>(frames) * SoundSampleRate / static_cast<double>(rate)));
}

// Converts mono samples at rate to the output's rate with SDL's converter
// (the one SDL's output uses anyway, with no library more to load): at the
// output's own rate they pass unchanged.
bool Convert(int rate, const SoundSamples& mono, SoundSamples& samples, std::string& reason)
{
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(OutputFormat, 1, rate, OutputFormat, OutputChannels, SoundSampleRate));
    const SoundSamples padding(static_cast<std::size_t>(rate / TailPaddingDivisor + 1), 0);
    const auto bytesOf = [](const SoundSamples& values) {
        return static_cast<int>(values.size() * sizeof(std::int16_t));
    };
    if (!stream || (!mono.empty() && SDL_AudioStreamPut(stream.get(), mono.data(), bytesOf(mono)) < 0) ||
        SDL_AudioStreamPut(stream.get(), padding.data(), bytesOf(padding)) < 0 ||
        SDL_AudioStreamFlush(stream.get()) < 0) {
        reason = std::string("nie można przekształcić próbek (SDL: ") + SDL_GetError() + ")";
        return false;
    }
    SoundSamples converted(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())) / sizeof(std::int16_t));
    if (SDL_AudioStreamGet(stream.get(), converted.data(), static_cast<int>(converted.size() * sizeof(std::int16_t))) <
        0) {
        reason = std::string("nie można przekształcić próbek (SDL: ") + SDL_GetError() + ")";
        return false;
    }
    // The padding only carried the tail out: it is cut off again, and a
    // converter that gave out less than the file's length is made up with
    // silence, so that the file lasts exactly as long as it should.
    converted.resize(OutputLength(mono.size(), rate), 0);
    samples = std::move(converted);
    return true;
}

} // namespace

std::string ReadWavFile(const std::string& path)
{
    constexpr std::size_t RiffHeaderSize = 12;
    DataFile file(path);
    std::string bytes = file.Read(RiffHeaderSize);
    const std::uint32_t chunkSize =
        bytes.size() == RiffHeaderSize && bytes.starts_with("RIFF") ? LittleEndian32(bytes, 4) : 0;
    // The chunk's length counts the four bytes of "WAVE" already read.
    bytes += chunkSize >= 4 ? file.Read(chunkSize - 4) : file.ReadAll();
    return bytes;
}

bool DecodeWav(std::string_view bytes, SoundSamples& samples, std::string& reason)
{
    samples.clear();
    if (!KnownContainer(bytes)) {
        reason = "to nie jest plik dźwiękowy znanego rodzaju (WAV, AIFF, AU, FLAC, Ogg)";
        return false;
    }
    if (!FrameSizeFitsSamples(bytes, reason) || !DataChunkWhole(bytes, reason))
        return false;
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SoundFileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) {
        reason = LibraryReason(nullptr);
        return false;
    }
    if (info.channels <= 0) {
        reason = "plik nie ma kanałów";
        return false;
    }
    // A stream written where its writer could not go back (FLAC on a pipe)
    // leaves its length unknown: then only the frames read count.
    const bool lengthKnown = info.frames >= 0 && info.frames != SF_COUNT_MAX;
    if (!WithinLimits(info.samplerate, lengthKnown ? info.frames : 0, reason))
        return false;
    // Read in blocks and mixed down as it goes: nothing is allocated for
    // what the header claims, only for what is read, and never beyond the
    // longest sound (a header may understate its frames).
    const auto longest = static_cast<std::size_t>(info.samplerate) * MaxWavDuration.count();
    const auto channels = static_cast<std::size_t>(info.channels);
    const std::size_t blockFrames = std::max<std::size_t>(1, BlockSamples / channels);
    // Read as floats, where libsndfile puts an integer sample k of n bits
    // at k / 2^(n-1): times 32768 gives a 16-bit file's samples back
    // unchanged. A float file's samples beyond full scale are clipped, and
    // infinities and NaNs are silence.
    std::vector<float> block(blockFrames * channels);
    SoundSamples mono;
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), block.data(), static_cast<sf_count_t>(blockFrames));
        if (got <= 0)
            break;
        for (sf_count_t frame = 0; frame < got; ++frame) {
            double sum = 0.0;
            for (std::size_t channel = 0; channel < channels; ++channel)
                sum += block[static_cast<std::size_t>(frame) * channels + channel];
            // A float file may hold what is no number at all: silence.
            const double sample = std::isfinite(sum) ? std::round(32768.0 * sum / static_cast<double>(channels)) : 0.0;
            mono.push_back(static_cast<std::int16_t>(std::clamp(sample, -32768.0, 32767.0)));
        }
        if (mono.size() > longest) {
            WithinLimits(info.samplerate, static_cast<sf_count_t>(mono.size()), reason);
            return false;
        }
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        reason = LibraryReason(file.get());
        return false;
    }
    if (lengthKnown && static_cast<sf_count_t>(mono.size()) < info.frames) {
        reason = "plik jest ucięty: nagłówek zapowiada " + std::to_string(info.frames) + " ramek, a jest ich " +
                 std::to_string(mono.size());
        return false;
    }
    return Convert(info.samplerate, mono, samples, reason);
}

SoundSamples StandInSilence()
{
    constexpr int StandInSilenceMilliseconds = 120;
    return SoundSamples(static_cast<std::size_t>(SoundSampleRate / 1000 * StandInSilenceMilliseconds), 0);
}

SoundSamples DefaultTone()
{
    const int frames = SoundSampleRate / 1000 * DefaultToneMilliseconds;
    const int ramp = SoundSampleRate / 1000 * DefaultToneRampMilliseconds;
    SoundSamples tone(static_cast<std::size_t>(frames));
    for (int n = 0; n < frames; ++n) {
        const int edge = std::min(n, frames - n);
        const double envelope = edge >= ramp ? 1.0 : 0.5 * (1.0 - std::cos(std::numbers::pi * edge / ramp));
        const double phase = 2.0 * std::numbers::pi * DefaultToneHertz * n / SoundSampleRate;
        tone[static_cast<std::size_t>(n)] =
            static_cast<std::int16_t>(std::lround(DefaultToneAmplitude * envelope * std::sin(phase)));
    }
    return tone;
}

} // namespace platform
