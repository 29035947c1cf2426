#include "PulseSoundDevice.h"

#include "SoundReport.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t BytesPerSample = sizeof(SoundSamples::value_type);

// The sound held in the server ahead of what is heard: enough that a machine
// with every core busy, which may leave this process waiting for the
// processor for tens of milliseconds, does not starve the server. It does not
// delay a sound: the server starts a new stream at once, and the end of a run
// is reckoned from the server's own latency.
constexpr auto TargetLatency = std::chrono::milliseconds(150);

// Samples are written in pieces this long, and between two pieces the stop
// check is asked, so that a termination signal silences the sound at once.
constexpr std::size_t ChunkSamples = SoundSampleRate / 100;

// A new stream begins with this much silence. The server starts a new stream
// at once by re-rendering what it had already mixed ahead, and the first
// milliseconds of a stream can be cut off that way (its monitor, for one,
// loses them); the silence is what gets cut instead.
constexpr std::size_t LeadInSamples = SoundSampleRate / 100;

// How often the end of the sound is reckoned anew while it plays out.
constexpr auto EndPoll = std::chrono::milliseconds(5);

std::uint32_t BytesFor(std::chrono::milliseconds duration)
{
    return static_cast<std::uint32_t>(SoundSampleRate * duration.count() / 1000 * BytesPerSample);
}

} // namespace

bool PulseSoundDevice::Open()
{
    if (stream_ != nullptr)
        return true;
    const pa_sample_spec format{PA_SAMPLE_S16NE, SoundSampleRate, 1};
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = BytesFor(TargetLatency);
    // Playback starts with the first sample written, and after the queue has
    // run dry it starts again with the next, however short the sound.
    buffer.prebuf = BytesPerSample;
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    stream_ =
        pa_simple_new(nullptr, "morsegen", PA_STREAM_PLAYBACK, nullptr, "Morse", &format, nullptr, &buffer, &error);
    failed_ = false;
    if (stream_ == nullptr)
        return false;
    const SoundSamples silence(LeadInSamples, 0);
    if (pa_simple_write(stream_, silence.data(), silence.size() * BytesPerSample, &error) < 0)
        CloseStream();
    return stream_ != nullptr;
}

bool PulseSoundDevice::IsOpen() { return stream_ != nullptr || failed_; }

SoundDevice::Result PulseSoundDevice::Play(const SoundSamples& samples, const StopRequested& stop)
{
    if (failed_)
        return Result::Failed;
    if (!Open()) {
        ReportSoundLine("Nie ma urządzenia do odtwarzania dźwięku (serwer dźwięku nie odpowiada); "
                        "następne odtwarzanie spróbuje ponownie.");
        failed_ = true;
        return Result::Failed;
    }
    // Written piece by piece: each write returns as soon as the server has
    // room for it, that is once no more than TargetLatency is left ahead.
    for (std::size_t at = 0; at < samples.size(); at += ChunkSamples) {
        if (stop && stop()) {
            Drop();
            return Result::Stopped;
        }
        const std::size_t count = std::min(ChunkSamples, samples.size() - at);
        int error = 0;
        if (pa_simple_write(stream_, samples.data() + at, count * BytesPerSample, &error) < 0) {
            Fail(error);
            return Result::Failed;
        }
    }
    return Result::Played;
}

// The server's latency is the time until the last sample written is heard.
// It is asked again every few milliseconds, and the earliest end it gives is
// kept: once the queue has run dry the server holds the last answer rather
// than counting it down.
SoundDevice::Result PulseSoundDevice::Finish(const StopRequested& stop)
{
    if (stream_ == nullptr)
        return failed_ ? Result::Failed : Result::Played;
    auto end = Clock::time_point::max();
    for (;;) {
        if (stop && stop()) {
            Drop();
            return Result::Stopped;
        }
        int error = 0;
        const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
        if (latency == static_cast<pa_usec_t>(-1)) {
            Fail(error);
            return Result::Failed;
        }
        const auto now = Clock::now();
        end = std::min(end, now + std::chrono::microseconds(latency));
        if (now >= end)
            return Result::Played;
        std::this_thread::sleep_for(std::min<Clock::duration>(EndPoll, end - now));
    }
}

void PulseSoundDevice::BeginRun() { failed_ = false; }

void PulseSoundDevice::Close()
{
    Finish({});
    CloseStream();
    failed_ = false;
}

// Drops what the server holds and lets go of the stream, which takes it out
// of the server's mix at once; the next sound opens a new one.
void PulseSoundDevice::Drop()
{
    int error = 0;
    pa_simple_flush(stream_, &error);
    CloseStream();
}

void PulseSoundDevice::Fail(int error)
{
    ReportSoundLine(std::string("Serwer dźwięku przestał działać (") + pa_strerror(error) +
                    "); do końca tego odtwarzania dźwięki nie zabrzmią, następne spróbuje ponownie.");
    CloseStream();
    failed_ = true;
}

void PulseSoundDevice::CloseStream()
{
    if (stream_ != nullptr)
        pa_simple_free(stream_);
    stream_ = nullptr;
}

} // namespace platform
