#include "SdlSoundDevice.h"

#include "Errors.h"
#include "SoundReport.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdlib>
#include <type_traits>

namespace platform {

static_assert(std::is_same_v<SDL_AudioDeviceID, std::uint32_t>, "the header holds the device as its number");

namespace {

constexpr SDL_AudioFormat DeviceFormat = AUDIO_S16SYS;
constexpr Uint8 DeviceChannels = 1;
constexpr Uint32 BytesPerFrame = 2;
// About 21 ms per device buffer: short enough that a sound starts promptly.
constexpr Uint16 DeviceBufferFrames = 1024;

// A call returns while this much audio (on top of two device buffers) is
// still queued. The device thus never runs dry between two calls, which is
// what keeps consecutive sounds gapless, and the rest plays out on its own.
constexpr Uint32 LeadMilliseconds = 60;
constexpr auto PollInterval = std::chrono::milliseconds(2);

// How often a device that plays on its own (nobody waits in Play) is looked
// at, to pause it once its queue has drained.
constexpr auto DrainPoll = std::chrono::milliseconds(10);

// ALSA's library writes a line of its own for each step of a device that
// fails to open (eight without a sound card); SDL reports the failure, and we
// on one line. SDL loads the same library, so this handler is the one it
// meets.
void SilentAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...)
{
}

// The output SDL uses, or would: its driver once the audio subsystem has
// started, else the first one SDL_AUDIODRIVER names.
std::string DriverName()
{
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr) {
        const char* asked = std::getenv("SDL_AUDIODRIVER");
        if (asked == nullptr || *asked == '\0')
            return "wyjście dźwięku SDL";
        const std::string list(asked);
        return "sterownik dźwięku \u201E" + list.substr(0, list.find(',')) + "\u201D";
    }
    const std::string name(driver);
    if (name == "alsa") {
        const char* device = std::getenv("AUDIODEV");
        return "urządzenie ALSA \u201E" + std::string(device != nullptr && *device != '\0' ? device : "default") +
               "\u201D";
    }
    if (name == "pulseaudio")
        return "serwer PulseAudio";
    return "sterownik dźwięku \u201E" + name + "\u201D";
}

Uint32 FramesFor(Uint32 milliseconds)
{
    return static_cast<Uint32>(static_cast<std::uint64_t>(SoundSampleRate) * milliseconds / 1000);
}

} // namespace

// Common words of SDL and of the system beneath it, by what they begin or
// end with.
std::string SdlReasonInPolish(const std::string& sdlWords)
{
    struct Known {
        const char* English;
        int Error; // an errno whose Polish reason it is, or 0
        const char* Polish;
    };
    static const Known known[] = {
        {"No such file or directory", ENOENT, nullptr},
        {"Permission denied", EACCES, nullptr},
        {"Device or resource busy", EBUSY, nullptr},
        {"No such device", ENODEV, nullptr},
        {"Connection refused", 0, "nikt nie przyjmuje tam połączeń"},
        {"Host is down", 0, "serwer nie działa"},
        {"No available audio device", 0, "nie ma żadnego urządzenia dźwiękowego"},
        {"not available", 0, "nie ma takiego sterownika"},
        {"Couldn't open audio device", 0, "urządzenie się nie otwiera"},
        {"Audio subsystem is not initialized", 0, "dźwięk SDL nie działa"},
    };
    for (const Known& entry : known) {
        const std::string english(entry.English);
        if (sdlWords.ends_with(english)) {
            std::string polish = entry.Error != 0 ? SystemReason(entry.Error) : std::string(entry.Polish);
            // A reason of the system begins a sentence; here it follows a colon.
            if (!polish.empty() && polish[0] >= 'A' && polish[0] <= 'Z')
                polish[0] = static_cast<char>(polish[0] - 'A' + 'a');
            return polish;
        }
    }
    for (const Known& entry : known)
        if (entry.Polish != nullptr && sdlWords.find(entry.English) != std::string::npos)
            return std::string(entry.Polish) + " (SDL: " + sdlWords + ")";
    return "błąd (SDL: " + sdlWords + ")";
}

bool SdlSoundDevice::IsOpen()
{
    std::lock_guard lock(mutex_);
    return state_ != State::Closed;
}

SoundDevice::Result SdlSoundDevice::Play(const SoundSamples& samples, const StopRequested& stop)
{
    std::unique_lock lock(mutex_);
    if (!EnsurePlaying())
        return state_ == State::Failed ? Result::Failed : Result::Played;
    if (!samples.empty() &&
        SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(samples[0]))) < 0) {
        Fail("nie przyjmuje dźwięku: " + SdlReasonInPolish(SDL_GetError()));
        return Result::Failed;
    }
    return WaitUntilQueuedAtMost(lock, LeadBytes(), stop);
}

// SDL does not say when the sound server has played what it was handed: the
// queue is waited out, then the buffer SDL hands over last.
SoundDevice::Result SdlSoundDevice::Finish(const StopRequested& stop)
{
    std::unique_lock lock(mutex_);
    if (state_ != State::Playing)
        return Result::Played;
    const Result drained = WaitUntilQueuedAtMost(lock, 0, stop);
    if (drained != Result::Played)
        return drained;
    const auto lastBuffer = std::chrono::microseconds(1'000'000LL * bufferFrames_ / grantedRate_);
    lock.unlock();
    const auto end = Clock::now() + lastBuffer;
    while (Clock::now() < end) {
        if (stop && stop()) {
            lock.lock();
            if (state_ == State::Playing) {
                SDL_ClearQueuedAudio(device_);
                Pause();
            }
            return Result::Stopped;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(PollInterval, end - Clock::now()));
    }
    return Result::Played;
}

void SdlSoundDevice::BeginRun()
{
    std::lock_guard lock(mutex_);
    if (state_ == State::Failed)
        state_ = State::Closed;
}

void SdlSoundDevice::Close()
{
    std::unique_lock lock(mutex_);
    if (state_ == State::Playing)
        WaitUntilQueuedAtMost(lock, 0, {});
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

SoundTimings SdlSoundDevice::SetTimings(const SoundTimings& replacement)
{
    std::unique_lock lock(mutex_);
    const SoundTimings previous = timings_;
    timings_ = replacement;
    lock.unlock();
    // A watcher waiting out the idle time reckons it anew.
    watcherWake_.notify_all();
    return previous;
}

void SdlSoundDevice::SetNames(const SoundNames& names)
{
    std::lock_guard lock(mutex_);
    names_ = names;
}

bool SdlSoundDevice::OpenNow(std::string& reason)
{
    std::lock_guard lock(mutex_);
    if (state_ != State::Closed)
        return state_ != State::Failed;
    if (!Open(reason))
        return false;
    // Open and idle: the watcher pauses it, and closes it after the idle time.
    state_ = State::Playing;
    if (!watcher_.joinable())
        watcher_ = std::thread([this] { Watch(); });
    watcherWake_.notify_all();
    return true;
}

// Makes sure the device is open and not paused. A device lost while it was
// paused (unplugged, sound server gone) is replaced by a new one unasked.
bool SdlSoundDevice::EnsurePlaying()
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
            ReportSoundLine("Nie ma urządzenia do odtwarzania dźwięku (" + reason + ")" +
                            RetryHint("; następne odtwarzanie spróbuje ponownie") + ".");
            state_ = State::Failed;
        }
    }
    return state_ == State::Playing;
}

bool SdlSoundDevice::Open(std::string& reason)
{
    snd_lib_error_set_handler(SilentAlsaError);
    // Read by SDL's drivers for sound servers as they connect; an empty name
    // leaves SDL's own.
    if (!names_.Application.empty())
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, names_.Application.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, names_.Stream.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        reason = DriverName() + ": " + SdlReasonInPolish(SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = SoundSampleRate;
    wanted.format = DeviceFormat;
    wanted.channels = DeviceChannels;
    wanted.samples = DeviceBufferFrames;
    // No changes allowed: SDL adapts to the hardware itself, with one
    // continuous converter, so nothing is resampled file by file here.
    SDL_AudioSpec granted{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, 0);
    if (device_ == 0) {
        reason = DriverName() + ": " + SdlReasonInPolish(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    grantedRate_ = granted.freq;
    bufferFrames_ = granted.samples;
    bufferBytes_ = granted.size;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSoundDevice::Pause()
{
    SDL_PauseAudioDevice(device_, 1);
    state_ = State::Paused;
    idleSince_ = Clock::now();
}

void SdlSoundDevice::CloseDevice()
{
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    state_ = State::Closed;
}

// Gives up on a device that failed while playing: what is queued is dropped,
// and the rest of the run stays silent.
void SdlSoundDevice::Fail(const std::string& reason)
{
    ReportSoundLine("Urządzenie dźwiękowe " + reason +
                    RetryHint("; do końca tego odtwarzania dźwięki nie zabrzmią, następne spróbuje ponownie") + ".");
    SDL_ClearQueuedAudio(device_);
    CloseDevice();
    state_ = State::Failed;
}

// Waits while the device plays its queue down to the given size. The mutex
// is released between looks, but the watcher leaves the device alone.
SoundDevice::Result SdlSoundDevice::WaitUntilQueuedAtMost(std::unique_lock<std::mutex>& lock, std::uint32_t bytes,
                                                          const StopRequested& stop)
{
    callerWaits_ = true;
    const Result result = WatchQueue(lock, bytes, stop);
    callerWaits_ = false;
    return result;
}

SoundDevice::Result SdlSoundDevice::WatchQueue(std::unique_lock<std::mutex>& lock, std::uint32_t bytes,
                                               const StopRequested& stop)
{
    Uint32 queued = SDL_GetQueuedAudioSize(device_);
    Clock::time_point lastProgress = Clock::now();
    while (queued > bytes) {
        if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
            Fail("przestało działać");
            return Result::Failed;
        }
        lock.unlock();
        std::this_thread::sleep_for(PollInterval);
        const bool stopNow = stop && stop();
        lock.lock();
        if (stopNow) {
            SDL_ClearQueuedAudio(device_);
            Pause();
            return Result::Stopped;
        }
        const Uint32 now = SDL_GetQueuedAudioSize(device_);
        if (now < queued) {
            queued = now;
            lastProgress = Clock::now();
        } else if (Clock::now() - lastProgress > timings_.Stall) {
            Fail("przestało odtwarzać");
            return Result::Failed;
        }
    }
    return Result::Played;
}

std::uint32_t SdlSoundDevice::LeadBytes() const
{
    return 2 * bufferBytes_ + FramesFor(LeadMilliseconds) * BytesPerFrame;
}

// The watcher, while no caller waits on the device: pauses it once its queue
// has drained, closes it once it has stayed paused for the idle time, and
// closes it without a word when it has been lost (the next sound opens a
// new one). While there is no device it sleeps until one is opened.
void SdlSoundDevice::Watch()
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
        case State::Failed: watcherWake_.wait(lock); break;
        }
    }
}

} // namespace platform
