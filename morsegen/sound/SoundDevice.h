#pragma once
// An output device for the sound playback (Sound.cpp): it takes one buffer
// of samples after another (a decoded file, or samples the program made) and
// plays them as one continuous stream, 16-bit signed mono at
// SoundSampleRate. Two kinds exist: SDL's audio output (SdlSoundDevice),
// which serves every sound system SDL knows, and a PulseAudio client
// (PulseSoundDevice), which also knows when the server has played the last
// sample. Used from one thread, the one that plays.

#include "SoundFormat.h"

#include <functional>

namespace platform {

// Asked every few milliseconds while a device waits; true stops the sound
// under way and drops what is queued. Never called under a device's lock.
using StopRequested = std::function<bool()>;

class SoundDevice {
public:
    // Failed: the device gave up, reported it on standard error, and stays
    // silent until the next run.
    enum class Result { Played, Failed, Stopped };

    virtual ~SoundDevice() = default;

    // Whether it has an open stream (playing or idle), which the next sound
    // goes to.
    virtual bool IsOpen() = 0;
    // Queues the samples behind what is queued and returns once so little is
    // left that the next buffer must follow now, so that none of them leaves
    // a gap. Opens the device first when it is closed.
    virtual Result Play(const SoundSamples& samples, const StopRequested& stop) = 0;
    // Returns once the last sample queued has been played (heard), or at once
    // when nothing is queued.
    virtual Result Finish(const StopRequested& stop) = 0;
    // A new run of sounds: a device that failed in the last one is tried again.
    virtual void BeginRun() = 0;
    // Lets what is queued play out and closes the device.
    virtual void Close() = 0;
};

} // namespace platform
