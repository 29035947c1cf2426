#include "Sound.h"

#include "DataFile.h"
#include "DataPath.h"
#include "Errors.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr SDL_AudioFormat DeviceFormat = AUDIO_S16SYS;
constexpr Uint8 DeviceChannels = 1;
constexpr Uint32 BytesPerFrame = 2;
// About 21 ms per device buffer: short enough that a sound starts promptly.
constexpr Uint16 DeviceBufferFrames = 1024;

// A call returns while this much audio (on top of two device buffers) is
// still queued. The device thus never runs dry between two calls, which is
// what keeps consecutive files gapless, and the rest plays out on its own.
constexpr Uint32 LeadMilliseconds = 60;
constexpr Uint32 PollMilliseconds = 2;

// The stand-in for the system's default sound: a short 880 Hz beep.
constexpr double DefaultToneHertz = 880.0;
constexpr Uint32 DefaultToneMilliseconds = 150;
constexpr Uint32 DefaultToneRampMilliseconds = 5;
constexpr double DefaultToneAmplitude = 0.3 * 32767.0;

using Samples = std::vector<Uint8>;

Uint32 FramesFor(Uint32 milliseconds)
{
    return static_cast<Uint32>(static_cast<std::uint64_t>(SoundSampleRate) * milliseconds / 1000);
}

// Writes one whole line at once, so that lines from several sources never mix.
void ReportLine(const std::string& line)
{
    std::cerr << (line + '\n') << std::flush;
}

Samples DefaultTone()
{
    const Uint32 frames = FramesFor(DefaultToneMilliseconds);
    const Uint32 ramp = FramesFor(DefaultToneRampMilliseconds);
    std::vector<std::int16_t> tone(frames);
    for (Uint32 n = 0; n < frames; ++n) {
        const Uint32 edge = std::min(n, frames - n);
        const double envelope = edge >= ramp
            ? 1.0
            : 0.5 * (1.0 - std::cos(std::numbers::pi * edge / ramp));
        const double phase = 2.0 * std::numbers::pi * DefaultToneHertz * n / SoundSampleRate;
        tone[n] = static_cast<std::int16_t>(std::lround(DefaultToneAmplitude * envelope * std::sin(phase)));
    }
    Samples bytes(tone.size() * sizeof(std::int16_t));
    std::memcpy(bytes.data(), tone.data(), bytes.size());
    return bytes;
}

struct WavDeleter {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};
struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

// Converts PCM data of the given format to the device format.
bool ConvertToDeviceFormat(const SDL_AudioSpec& source, const Uint8* data, Uint32 length, Samples& out,
                           std::string& reason)
{
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(SDL_NewAudioStream(
        source.format, source.channels, source.freq, DeviceFormat, DeviceChannels, SoundSampleRate));
    // The stream takes whole sample frames only; a torn last frame is dropped.
    const Uint32 frameSize = SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels;
    const Uint32 wholeFrames = frameSize == 0 ? 0 : length - length % frameSize;
    if (!stream || SDL_AudioStreamPut(stream.get(), data, static_cast<int>(wholeFrames)) < 0
        || SDL_AudioStreamFlush(stream.get()) < 0) {
        reason = SDL_GetError();
        return false;
    }
    out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())));
    const int got = SDL_AudioStreamGet(stream.get(), out.data(), static_cast<int>(out.size()));
    if (got < 0) {
        reason = SDL_GetError();
        return false;
    }
    out.resize(static_cast<std::size_t>(got));
    return true;
}

// Converts a WAV file held in memory to the device format.
bool ConvertWav(const std::string& bytes, Samples& out, std::string& reason)
{
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // A file cut short is refused rather than played in part: SDL would
    // otherwise play what is left without a word, and a damaged dash could
    // sound like a dot.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr || SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length) == nullptr) {
        reason = SDL_GetError();
        return false;
    }
    std::unique_ptr<Uint8, WavDeleter> owned(buffer);
    return ConvertToDeviceFormat(spec, buffer, length, out, reason);
}

std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The bytes of a WAV file that SDL reads: the RIFF chunk, whose length its
// header gives. Whatever follows the chunk is not read, so trailing bytes
// cost nothing; a header without a length, or no RIFF header at all, makes
// the whole file count.
std::string ReadWavBytes(const std::string& path)
{
    constexpr std::size_t RiffHeaderSize = 12;
    DataFile file(path);
    std::string bytes = file.Read(RiffHeaderSize);
    const std::uint32_t chunkSize = bytes.size() == RiffHeaderSize && bytes.starts_with("RIFF")
        ? LittleEndian32(bytes, 4)
        : 0;
    // The chunk's length counts the four bytes of "WAVE" already read.
    bytes += chunkSize >= 4 ? file.Read(chunkSize - 4) : file.ReadAll();
    return bytes;
}

// Looks a WAV file up among the data files, reads it and converts it to the
// device format. On failure problem is a sentence naming the file's full
// path and the reason.
bool LoadConverted(const std::string& fileName, Samples& out, std::string& problem)
{
    std::string path;
    std::string bytes;
    try {
        path = FindDataFile(fileName);
        bytes = ReadWavBytes(path);
    } catch (const Error& error) {
        problem = error.what();
        return false;
    }
    std::string reason;
    if (ConvertWav(bytes, out, reason))
        return true;
    problem = "Nie można odtworzyć pliku \u201E" + path + "\u201D: " + reason + ".";
    return false;
}

using Clock = std::chrono::steady_clock;

// How often a device that plays on its own (nobody waits in Play) is looked
// at, to pause it once its queue has drained.
constexpr auto DrainPoll = std::chrono::milliseconds(10);

// The output device. Play feeds its queue on the caller's thread; SDL plays
// the queue on its own thread; a watcher thread pauses the device once the
// queue has drained and closes it after a while without sound. The mutex
// serialises every call into SDL's audio API made here.
class AudioOutput {
public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput() { Close(); }

    bool Play(const std::string& fileName);
    void BeginRun();
    void Close();
    bool Stopped();
    void SetStopCheck(SoundStopCheck check);
    SoundTimings SetTimings(const SoundTimings& replacement);

private:
    // Failed: there is no usable device, and none is tried until the next run.
    enum class State { Closed, Playing, Paused, Failed };
    enum class Waited { Played, Failed, Stopped };

    bool EnsurePlaying();
    bool Open(std::string& reason);
    void Pause();
    void CloseDevice();
    void Fail(const std::string& reason);
    bool StopRequested();
    Waited WaitUntilQueuedAtMost(std::unique_lock<std::mutex>& lock, Uint32 bytes);
    Waited WatchQueue(std::unique_lock<std::mutex>& lock, Uint32 bytes);
    Uint32 LeadBytes() const;
    void Watch();

    std::mutex mutex_;
    std::condition_variable watcherWake_;
    std::thread watcher_;
    bool watcherQuits_ = false;
    // A caller waits for the queue: the device is its to watch meanwhile.
    bool callerWaits_ = false;

    State state_ = State::Closed;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    Clock::time_point idleSince_;
    SoundTimings timings_;
    SoundStopCheck stopCheck_;
    bool stopped_ = false;
};

bool AudioOutput::Play(const std::string& fileName)
{
    std::unique_lock lock(mutex_);
    if (StopRequested())
        return false;
    if (!EnsurePlaying())
        return true;
    Samples samples;
    std::string problem;
    if (!LoadConverted(fileName, samples, problem)) {
        ReportLine(problem + " Zamiast niego brzmi dźwięk domyślny.");
        samples = DefaultTone();
    }
    if (!samples.empty()
        && SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size())) < 0) {
        Fail(std::string("nie przyjmuje dźwięku: ") + SDL_GetError());
        return true;
    }
    return WaitUntilQueuedAtMost(lock, LeadBytes()) != Waited::Stopped;
}

void AudioOutput::BeginRun()
{
    std::lock_guard lock(mutex_);
    if (state_ == State::Failed)
        state_ = State::Closed;
}

void AudioOutput::Close()
{
    std::unique_lock lock(mutex_);
    if (state_ == State::Playing)
        WaitUntilQueuedAtMost(lock, 0);
    if (state_ == State::Playing || state_ == State::Paused)
        CloseDevice();
    state_ = State::Closed;
    watcherQuits_ = true;
    lock.unlock();
    watcherWake_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
    lock.lock();
    watcherQuits_ = false;
}

bool AudioOutput::Stopped()
{
    std::lock_guard lock(mutex_);
    return StopRequested();
}

void AudioOutput::SetStopCheck(SoundStopCheck check)
{
    std::lock_guard lock(mutex_);
    stopCheck_ = std::move(check);
    stopped_ = false;
}

SoundTimings AudioOutput::SetTimings(const SoundTimings& replacement)
{
    std::unique_lock lock(mutex_);
    const SoundTimings previous = timings_;
    timings_ = replacement;
    lock.unlock();
    // A watcher waiting out the idle time reckons it anew.
    watcherWake_.notify_all();
    return previous;
}

// Makes sure the device is open and not paused. A device lost while it was
// paused (unplugged, sound server gone) is replaced by a new one unasked.
bool AudioOutput::EnsurePlaying()
{
    if (state_ == State::Paused && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
        CloseDevice();
    if (state_ == State::Paused) {
        SDL_PauseAudioDevice(device_, 0);
        state_ = State::Playing;
    } else if (state_ == State::Closed) {
        std::string reason;
        if (Open(reason)) {
            state_ = State::Playing;
            if (!watcher_.joinable())
                watcher_ = std::thread([this] { Watch(); });
            watcherWake_.notify_all();
        } else {
            ReportLine("Nie ma urządzenia do odtwarzania dźwięku (" + reason
                       + "); następne odtwarzanie spróbuje ponownie.");
            state_ = State::Failed;
        }
    }
    return state_ == State::Playing;
}

bool AudioOutput::Open(std::string& reason)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        reason = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = SoundSampleRate;
    wanted.format = DeviceFormat;
    wanted.channels = DeviceChannels;
    wanted.samples = DeviceBufferFrames;
    // No changes allowed: SDL adapts to the hardware itself, with one
    // continuous converter, so nothing is resampled file by file here.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, 0);
    if (device_ == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Pause()
{
    SDL_PauseAudioDevice(device_, 1);
    state_ = State::Paused;
    idleSince_ = Clock::now();
}

void AudioOutput::CloseDevice()
{
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    state_ = State::Closed;
}

// Gives up on a device that failed while playing: what is queued is dropped,
// and the rest of the run stays silent.
void AudioOutput::Fail(const std::string& reason)
{
    ReportLine("Urządzenie dźwiękowe " + reason
               + "; do końca tego odtwarzania dźwięki nie zabrzmią, następne spróbuje ponownie.");
    SDL_ClearQueuedAudio(device_);
    CloseDevice();
    state_ = State::Failed;
}

bool AudioOutput::StopRequested()
{
    if (!stopped_ && stopCheck_ && stopCheck_())
        stopped_ = true;
    return stopped_;
}

// Waits while the device plays its queue down to the given size. The mutex
// is released between looks, but the watcher leaves the device alone.
AudioOutput::Waited AudioOutput::WaitUntilQueuedAtMost(std::unique_lock<std::mutex>& lock, Uint32 bytes)
{
    callerWaits_ = true;
    const Waited waited = WatchQueue(lock, bytes);
    callerWaits_ = false;
    return waited;
}

AudioOutput::Waited AudioOutput::WatchQueue(std::unique_lock<std::mutex>& lock, Uint32 bytes)
{
    Uint32 queued = SDL_GetQueuedAudioSize(device_);
    Clock::time_point lastProgress = Clock::now();
    while (queued > bytes) {
        if (StopRequested()) {
            SDL_ClearQueuedAudio(device_);
            Pause();
            return Waited::Stopped;
        }
        if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
            Fail("przestało działać");
            return Waited::Failed;
        }
        lock.unlock();
        SDL_Delay(PollMilliseconds);
        lock.lock();
        const Uint32 now = SDL_GetQueuedAudioSize(device_);
        if (now < queued) {
            queued = now;
            lastProgress = Clock::now();
        } else if (Clock::now() - lastProgress > timings_.Stall) {
            Fail("przestało odtwarzać");
            return Waited::Failed;
        }
    }
    return Waited::Played;
}

Uint32 AudioOutput::LeadBytes() const
{
    return 2 * spec_.size + FramesFor(LeadMilliseconds) * BytesPerFrame;
}

// The watcher, while no caller waits on the device: pauses it once its queue
// has drained, closes it once it has stayed paused for the idle time, and
// closes it without a word when it has been lost (the next sound opens a
// new one). While there is no device it sleeps until one is opened.
void AudioOutput::Watch()
{
    std::unique_lock lock(mutex_);
    while (!watcherQuits_) {
        switch (state_) {
        case State::Playing:
            watcherWake_.wait_for(lock, DrainPoll);
            if (state_ != State::Playing || callerWaits_)
                break;
            if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
                CloseDevice();
            else if (SDL_GetQueuedAudioSize(device_) == 0)
                Pause();
            break;
        case State::Paused:
            if (Clock::now() - idleSince_ >= timings_.IdleClose)
                CloseDevice();
            else
                watcherWake_.wait_until(lock, idleSince_ + timings_.IdleClose);
            break;
        case State::Closed:
        case State::Failed:
            watcherWake_.wait(lock);
            break;
        }
    }
}

AudioOutput& Output()
{
    static AudioOutput output;
    return output;
}

SoundSink& CurrentSink()
{
    static SoundSink sink;
    return sink;
}

} // namespace

bool PlaySound(const std::string& fileName)
{
    if (CurrentSink()) {
        if (Output().Stopped())
            return false;
        CurrentSink()(fileName);
        return true;
    }
    return Output().Play(fileName);
}

void BeginSoundRun()
{
    Output().BeginRun();
}

void CloseSound()
{
    Output().Close();
}

void StopSoundWhen(SoundStopCheck check)
{
    Output().SetStopCheck(std::move(check));
}

SoundTimings SetSoundTimings(const SoundTimings& timings_)
{
    return Output().SetTimings(timings_);
}

SoundSink SetSoundSink(SoundSink sink)
{
    SoundSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

} // namespace platform
