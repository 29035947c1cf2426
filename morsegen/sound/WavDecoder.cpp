#include "WavDecoder.h"

#include "DataFile.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

struct WavDeleter {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};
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
// channel. SDL 2.26 decodes a file whose frame size says otherwise into a
// buffer it leaves partly unwritten, so such a file would sound different on
// every play; it is refused instead.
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

// SDL's own words, or a plain one where SDL gave none.
std::string SdlReason()
{
    const std::string error = SDL_GetError();
    return error.empty() ? std::string("nieobsługiwany układ próbek") : error;
}

// Refuses a rate or a length that no sound file of ours needs, before any
// of it is converted.
bool WithinLimits(const SDL_AudioSpec& source, Uint32 frames, std::string& reason)
{
    if (source.freq < MinWavRate || source.freq > MaxWavRate) {
        reason = "częstotliwość próbkowania " + std::to_string(source.freq) + " Hz leży poza przyjmowanym zakresem " +
                 std::to_string(MinWavRate) + "–" + std::to_string(MaxWavRate) + " Hz";
        return false;
    }
    if (static_cast<std::uint64_t>(frames) > static_cast<std::uint64_t>(source.freq) * MaxWavDuration.count()) {
        reason = "dźwięk trwa dłużej niż " + std::to_string(MaxWavDuration.count()) +
                 " s, najdłużej, ile może brzmieć jeden znak";
        return false;
    }
    return true;
}

std::size_t OutputLength(std::size_t frames, int rate)
{
    return static_cast<std::size_t>(
        std::llround(static_cast<double>(frames) * SoundSampleRate / static_cast<double>(rate)));
}

// Converts whole frames of PCM data in the given format to the output format.
bool Convert(const SDL_AudioSpec& source, const Uint8* data, Uint32 length, SoundSamples& samples, std::string& reason)
{
    const Uint32 frameSize = SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels;
    if (frameSize == 0 || source.freq <= 0) {
        reason = "nieobsługiwany układ próbek";
        return false;
    }
    // The converter takes whole frames only; a torn last frame is dropped.
    const Uint32 frames = length / frameSize;
    if (!WithinLimits(source, frames, reason))
        return false;
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(source.format, source.channels, source.freq, OutputFormat, OutputChannels, SoundSampleRate));
    // Of the formats a WAV file decodes to, only 8-bit samples are unsigned.
    const Uint8 silence = SDL_AUDIO_ISSIGNED(source.format) ? 0x00 : 0x80;
    const std::vector<Uint8> padding(static_cast<std::size_t>(source.freq / TailPaddingDivisor + 1) * frameSize,
                                     silence);
    if (!stream || SDL_AudioStreamPut(stream.get(), data, static_cast<int>(frames * frameSize)) < 0 ||
        SDL_AudioStreamPut(stream.get(), padding.data(), static_cast<int>(padding.size())) < 0 ||
        SDL_AudioStreamFlush(stream.get()) < 0) {
        reason = SdlReason();
        return false;
    }
    SoundSamples converted(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())) / sizeof(std::int16_t));
    const int got =
        SDL_AudioStreamGet(stream.get(), converted.data(), static_cast<int>(converted.size() * sizeof(std::int16_t)));
    if (got < 0) {
        reason = SdlReason();
        return false;
    }
    // The padding only carried the tail out: it is cut off again, and a
    // converter that gave out less than the file's length is made up with
    // silence, so that the file lasts exactly as long as it should.
    converted.resize(OutputLength(frames, source.freq), 0);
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
    if (!FrameSizeFitsSamples(bytes, reason))
        return false;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // A file cut short is refused rather than played in part.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr || SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length) == nullptr) {
        reason = SdlReason();
        return false;
    }
    std::unique_ptr<Uint8, WavDeleter> owned(buffer);
    return Convert(spec, buffer, length, samples, reason);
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
