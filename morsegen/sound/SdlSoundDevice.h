#pragma once
// SDL's audio output as a sound device: SDL plays the queue on its own thread;
// a watcher thread pauses the device once the queue has drained and closes
// it after a while without sound, releasing the sound server's stream. SDL's
// own types stay in the source file: the device is held by its number and
// the figures of the format SDL granted.

#include "Sound.h"
#include "SoundDevice.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class SdlSoundDevice : public SoundDevice {
public:
    SdlSoundDevice() = default;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;
    ~SdlSoundDevice() override { Close(); }

    bool IsOpen() override;
    // Opens the device now, for a program that must know before it plays:
    // false with the reason (naming the driver or device) when it cannot;
    // nothing is reported.
    bool OpenNow(std::string& reason);
    Result Play(const SoundSamples& samples, const StopRequested& stop) override;
    Result Finish(const StopRequested& stop) override;
    void BeginRun() override;
    void Close() override;
    SoundTimings SetTimings(const SoundTimings& replacement);
    // The names the next device opened shows a sound server.
    void SetNames(const SoundNames& names);

private:
    // Failed: there is no usable device, and none is tried until the next run.
    enum class State { Closed, Playing, Paused, Failed };
    using Clock = std::chrono::steady_clock;

    bool EnsurePlaying();
    bool Open(std::string& reason);
    void Pause();
    void CloseDevice();
    void Fail(const std::string& reason);
    Result WaitUntilQueuedAtMost(std::unique_lock<std::mutex>& lock, std::uint32_t bytes, const StopRequested& stop);
    Result WatchQueue(std::unique_lock<std::mutex>& lock, std::uint32_t bytes, const StopRequested& stop);
    std::uint32_t LeadBytes() const;
    void Watch();

    // Serialises every call into SDL's audio API made here, between the
    // caller and the watcher. Held for short calls only: never while a file
    // is read or a caller's check is asked.
    std::mutex mutex_;
    std::condition_variable watcherWake_;
    std::thread watcher_;
    bool watcherQuits_ = false;
    // A caller waits for the queue: the device is its to watch meanwhile.
    bool callerWaits_ = false;

    State state_ = State::Closed;
    // SDL's number of the open device (an SDL_AudioDeviceID), 0 when closed.
    std::uint32_t device_ = 0;
    // What SDL granted: the rate, the frames and the bytes of one buffer.
    int grantedRate_ = 0;
    int bufferFrames_ = 0;
    std::uint32_t bufferBytes_ = 0;
    Clock::time_point idleSince_;
    SoundTimings timings_;
    SoundNames names_;
};

} // namespace platform
