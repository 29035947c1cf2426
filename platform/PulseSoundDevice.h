#pragma once
// A PulseAudio client as a sound device (PipeWire serves the same protocol).
// Unlike SDL, the server reports how long it will take until the last sample
// written has been played, so a run of sounds can end when its sound ends.
//
// The stream keeps TargetLatency of sound in the server, ahead of what is
// heard: a client starved of the processor for that long still leaves no
// hole. It is opened by the first sound and closed when a run has finished,
// so an idle program holds no stream.

#include "SoundDevice.h"

#include <chrono>

struct pa_simple;

namespace platform {

class PulseSoundDevice : public SoundDevice {
public:
    PulseSoundDevice() = default;
    PulseSoundDevice(const PulseSoundDevice&) = delete;
    PulseSoundDevice& operator=(const PulseSoundDevice&) = delete;
    ~PulseSoundDevice() override { CloseStream(); }

    // Connects to the server SDL's "pulseaudio" driver would use (the default
    // one, or PULSE_SERVER); false, silently, when there is none.
    bool Open();

    bool IsOpen() override;
    Result Play(const SoundSamples& samples, const StopRequested& stop) override;
    Result Finish(const StopRequested& stop) override;
    void BeginRun() override;
    void Close() override;

private:
    void Drop();
    void Fail(int error);
    void CloseStream();

    pa_simple* stream_ = nullptr;
    // The server failed in this run: the rest of it stays silent.
    bool failed_ = false;
};

} // namespace platform
