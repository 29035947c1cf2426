#pragma once
// A PulseAudio client as a sound device (PipeWire serves the same protocol).
// Unlike SDL, the server reports how long it will take until the last sample
// written has been played, so a run of sounds can end when its sound ends.
//
// The stream keeps TargetLatency of sound in the server, ahead of what is
// heard: a client starved of the processor for that long still leaves no
// hole. On PipeWire it asks for a short graph cycle as well, so that the
// first sound is heard soon. It is opened by the first sound and closed when a run has finished,
// so an idle program holds no stream.
//
// Nothing here waits on the server without a limit: the client runs on a
// thread of its own (a threaded main loop), and every wait looks at the
// clock and the caller's stop check every few milliseconds. A server that
// does not answer, or takes no sound, for the stall time (SoundTimings) ends
// the run with one line.

#include "Sound.h"
#include "SoundDevice.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace platform {

class PulseSoundDevice : public SoundDevice {
public:
    PulseSoundDevice() = default;
    PulseSoundDevice(const PulseSoundDevice&) = delete;
    PulseSoundDevice& operator=(const PulseSoundDevice&) = delete;
    ~PulseSoundDevice() override { CloseStream(); }

    // Connects to the server SDL's "pulseaudio" driver would use (the default
    // one, or PULSE_SERVER); false, silently, when there is none. A server
    // that is there but does not answer in time is reported, and the device
    // then counts as failed for the rest of the run (Failed).
    bool Open();
    // Connects now, for a program that must know before it plays: false
    // with the reason, one Polish clause naming the server, when there is
    // no server or it does not answer; nothing is reported.
    bool Open(std::string& reason);

    // Whether it has an open stream. A failed device has none.
    bool IsOpen() override;
    // Whether the server failed in this run: the rest of it stays silent.
    bool Failed() const { return failed_; }
    Result Play(const SoundSamples& samples, const StopRequested& stop) override;
    Result Finish(const StopRequested& stop) override;
    void BeginRun() override;
    void Close() override;
    void SetTimings(const SoundTimings& timings) { timings_ = timings; }
    // The names the next connection shows the server.
    void SetNames(const SoundNames& names) { names_ = names; }

private:
    enum class Wait { Done, TimedOut, Stopped, Failed };

    Wait WaitUntil(const std::function<bool()>& ready, std::chrono::steady_clock::duration limit,
                   const StopRequested& stop);
    bool Connect(std::string& problem, bool& timedOut);
    void Drop();
    void Fail(const std::string& reason);
    void CloseStream();

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool failed_ = false;
    // Whether the server is PipeWire's PulseAudio service, once it has said
    // so (written on the main loop's thread, under its lock).
    std::optional<bool> pipeWire_;
    SoundTimings timings_;
    SoundNames names_;
};

} // namespace platform
