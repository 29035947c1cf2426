#pragma once
// Recording what a PulseAudio server plays, and reading tones out of it, for
// the tests and benchmarks that play through a real sound server
// (scripts/sound-server). The recorder runs parec on the null sink's monitor
// and notes when each piece of the recording arrived, so that a sample's
// place in the recording gives the moment the server played it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace soundtest {

using Clock = std::chrono::steady_clock;

constexpr int Rate = 48000;

class MonitorRecorder {
public:
    // Starts recording the monitor of the server's sink "morse".
    MonitorRecorder();
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Waits until the recording runs (its first samples have arrived).
    bool WaitUntilRecording(std::chrono::milliseconds timeout);
    // Stops recording; the samples and times stay.
    void Stop();

    std::vector<std::int16_t> Samples() const;
    // When the sample at this place of the recording was played (by the
    // time it reached the recorder): reckoned from the recording's steady
    // rate and the piece of it that arrived soonest.
    Clock::time_point PlayedAt(std::size_t sample) const;

private:
    void Read(int fd);

    pid_t child_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    // The length of the recording after each piece, and when it arrived.
    std::vector<std::pair<std::size_t, Clock::time_point>> arrivals_;
};

// A stretch of sound in a recording, in samples from its start.
struct Tone {
    std::size_t Begin;
    std::size_t End;
    double Milliseconds() const { return (End - Begin) * 1000.0 / Rate; }
};

// The tones of a recording: stretches louder than a faint level, split where
// the sound stays below it for at least a millisecond.
std::vector<Tone> FindTones(const std::vector<std::int16_t>& samples);

double SamplesToMilliseconds(double samples);

// What a run of sound left in the recording: the tones heard, and when.
struct RecordedRun {
    bool Recording = false; // the recorder ran before the run began
    std::vector<Tone> Tones;
    double FirstSoundMs = 0;     // from the start of the run to the first tone heard
    double ReturnAfterEndMs = 0; // from the last tone's end to the run's return
};

// Plays the samples (48 kHz mono) with pacat, PulseAudio's own player, with
// its default buffering: started, handed every sample at once, and waited for
// until it returns, once the server has played them. What it leaves in a
// recording is what the server itself does with a plain client's sound.
void PlayWithPacat(const std::vector<std::int16_t>& samples);

// Records the server's monitor while play plays a run of sound, as the
// window does, from a moment before it starts until well after it returns.
RecordedRun RecordRun(const std::function<void()>& play);

} // namespace soundtest
