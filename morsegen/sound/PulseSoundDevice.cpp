#include "PulseSoundDevice.h"

#include "SoundReport.h"

#include <pulse/error.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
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

// The piece of sound the server asks for at a time.
constexpr auto MinimumRequest = std::chrono::milliseconds(10);

// PipeWire runs its graph in cycles as long as the shortest latency any
// stream asks for, and a sound is heard a cycle or two after it reaches the
// server. Its PulseAudio service asks for the latency PulseAudio would give
// the sink: without flags, the target less twice the request (130 ms, which
// PipeWire caps at its longest cycle, 43 ms at 48 kHz), and with early
// requests the request itself. So on PipeWire the stream asks for early
// requests of this much: 512 samples, a cycle of 10.7 ms at 48 kHz (PipeWire
// rounds it down to a power of two of samples at its own rate), while the
// queue in the server stays TargetLatency long.
constexpr auto PipeWireRequest = std::chrono::microseconds(512'000'000 / SoundSampleRate);

// PipeWire's PulseAudio service reports a latency a few milliseconds short of
// when its sink has played the last sample, and the stream, closed at once at
// the end of a run, would lose them: there the end of a run waits one cycle
// of those the stream asks for longer.
constexpr auto PipeWireTail = PipeWireRequest;

// Samples are written in pieces of at most this many.
constexpr std::size_t ChunkSamples = SoundSampleRate / 100;

// A new stream on PulseAudio begins with this much silence. PulseAudio starts
// a new stream at once by re-rendering what it had already mixed ahead, and
// the first milliseconds of a stream can be cut off that way (its monitor,
// for one, loses them); the silence is what gets cut instead. PipeWire
// re-renders nothing, and there the silence would only delay the first
// sound.
constexpr std::size_t LeadInSamples = SoundSampleRate / 100;

// How often a wait looks at the server's state, the clock and the stop check.
constexpr auto Poll = std::chrono::milliseconds(1);

// How often the end of the sound is reckoned anew while it plays out.
constexpr auto EndPoll = std::chrono::milliseconds(5);

std::uint32_t BytesFor(std::chrono::microseconds duration)
{
    return static_cast<std::uint32_t>(SoundSampleRate * duration.count() / 1'000'000 * BytesPerSample);
}

std::string Seconds(Clock::duration duration)
{
    const auto tenths = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count() / 100;
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "," + std::to_string(tenths % 10) : "") + " s";
}

// The server a client connects to: PULSE_SERVER's, else the default one.
std::string ServerName(pa_context* context)
{
    if (const char* named = std::getenv("PULSE_SERVER"); named != nullptr && *named != '\0')
        return named;
    if (const char* server = context != nullptr ? pa_context_get_server(context) : nullptr)
        return server;
    return "domyślny";
}

} // namespace

// A PulseAudio error in Polish: the common ones in words, any other by its
// number (the library's own text is English).
std::string PulseReason(int error)
{
    switch (error) {
    case PA_ERR_CONNECTIONREFUSED: return "nikt nie przyjmuje tam połączeń";
    case PA_ERR_ACCESS: return "brak dostępu";
    case PA_ERR_TIMEOUT: return "serwer nie odpowiada";
    case PA_ERR_INVALIDSERVER: return "niepoprawny adres serwera";
    case PA_ERR_CONNECTIONTERMINATED: return "serwer zerwał połączenie";
    case PA_ERR_KILLED: return "serwer zakończył działanie";
    case PA_ERR_PROTOCOL: return "błąd protokołu";
    case PA_ERR_AUTHKEY: return "klucz uwierzytelniający nie pasuje";
    case PA_ERR_VERSION: return "niezgodna wersja protokołu";
    case PA_ERR_NOENTITY: return "nie ma takiego urządzenia ani strumienia";
    case PA_ERR_BUSY: return "urządzenie jest zajęte";
    case PA_ERR_NOTSUPPORTED: return "działanie nieobsługiwane";
    default: return "błąd PulseAudio nr " + std::to_string(error);
    }
}

namespace {

// Holds the main loop's lock for a scope.
class Locked {
public:
    explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Locked() { pa_threaded_mainloop_unlock(loop_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

} // namespace

// Waits, without holding the lock in between, until ready (asked under the
// lock) answers true, the limit passes, the stop check answers true or the
// connection fails.
PulseSoundDevice::Wait PulseSoundDevice::WaitUntil(const std::function<bool()>& ready, Clock::duration limit,
                                                   const StopRequested& stop)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        {
            Locked lock(loop_);
            if (ready())
                return Wait::Done;
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
                (stream_ != nullptr && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))))
                return Wait::Failed;
        }
        if (stop && stop())
            return Wait::Stopped;
        if (Clock::now() >= deadline)
            return Wait::TimedOut;
        std::this_thread::sleep_for(Poll);
    }
}

// The connection and the stream, each awaited for at most the stall time.
bool PulseSoundDevice::Connect(std::string& problem, bool& timedOut)
{
    timedOut = false;
    const auto server = [this] {
        Locked lock(loop_);
        return "serwer PulseAudio \u201E" + ServerName(context_) + "\u201D";
    };
    const auto failed = [&] {
        Locked lock(loop_);
        problem = "serwer PulseAudio \u201E" + ServerName(context_) +
                  "\u201D: " + PulseReason(context_ != nullptr ? pa_context_errno(context_) : PA_ERR_UNKNOWN);
        return false;
    };
    const auto late = [&](const std::string& what) {
        problem = server() + " " + what + " od " + Seconds(timings_.Stall);
        timedOut = true;
        return false;
    };
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr || pa_threaded_mainloop_start(loop_) < 0) {
        problem = "nie można uruchomić klienta PulseAudio";
        return false;
    }
    bool connecting = false;
    {
        Locked lock(loop_);
        // Without a name of its own the server names the client after the
        // executable.
        const char* application = names_.Application.empty() ? nullptr : names_.Application.c_str();
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), application);
        connecting = context_ != nullptr && pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0;
    }
    if (!connecting)
        return failed();
    switch (WaitUntil([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; }, timings_.Stall, {})) {
    case Wait::Done: break;
    case Wait::TimedOut: return late("nie odpowiada");
    case Wait::Stopped:
    case Wait::Failed: return failed();
    }

    // Which server it is: PipeWire's PulseAudio service names itself
    // "PulseAudio (on PipeWire ...)".
    pipeWire_.reset();
    {
        Locked lock(loop_);
        pa_operation* info = pa_context_get_server_info(
            context_,
            [](pa_context*, const pa_server_info* server, void* answer) {
                *static_cast<std::optional<bool>*>(answer) =
                    server != nullptr && server->server_name != nullptr &&
                    std::string_view(server->server_name).find("PipeWire") != std::string_view::npos;
            },
            &pipeWire_);
        if (info == nullptr) {
            problem = server() + ": " + PulseReason(pa_context_errno(context_));
            return false;
        }
        pa_operation_unref(info);
    }
    switch (WaitUntil([&] { return pipeWire_.has_value(); }, timings_.Stall, {})) {
    case Wait::Done: break;
    case Wait::TimedOut: return late("nie odpowiada");
    case Wait::Stopped:
    case Wait::Failed: return failed();
    }

    const pa_sample_spec format{PA_SAMPLE_S16NE, SoundSampleRate, 1};
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = BytesFor(TargetLatency);
    // Playback starts with the first sample written, and after the queue has
    // run dry it starts again with the next, however short the sound.
    buffer.prebuf = BytesPerSample;
    // The server asks for more in pieces this small.
    buffer.minreq = BytesFor(*pipeWire_ ? PipeWireRequest : MinimumRequest);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    {
        Locked lock(loop_);
        stream_ = pa_stream_new(context_, names_.Stream.c_str(), &format, nullptr);
        // Without PA_STREAM_ADJUST_LATENCY the server keeps the whole of
        // tlength queued for the stream, rather than splitting it with the
        // device's own buffer; early requests keep it whole too.
        auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        if (*pipeWire_)
            flags = static_cast<pa_stream_flags_t>(flags | PA_STREAM_EARLY_REQUESTS);
        if (stream_ == nullptr || pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
            problem = "serwer PulseAudio \u201E" + ServerName(context_) +
                      "\u201D: " + PulseReason(pa_context_errno(context_));
            return false;
        }
    }
    switch (WaitUntil([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; }, timings_.Stall, {})) {
    case Wait::Done: break;
    case Wait::TimedOut: return late("nie otwiera strumienia");
    case Wait::Stopped:
    case Wait::Failed: return failed();
    }
    if (*pipeWire_)
        return true;
    Locked lock(loop_);
    const SoundSamples silence(LeadInSamples, 0);
    return pa_stream_write(stream_, silence.data(), silence.size() * BytesPerSample, nullptr, 0, PA_SEEK_RELATIVE) == 0;
}

bool PulseSoundDevice::Open()
{
    if (stream_ != nullptr)
        return true;
    if (failed_)
        return false;
    std::string problem;
    bool timedOut = false;
    if (!Connect(problem, timedOut)) {
        CloseStream();
        // No server is no failure here: SDL may find another output. One
        // that is there but does not answer is reported.
        if (timedOut) {
            ReportSoundLine("Serwer dźwięku przestał działać (" + problem + ")" +
                            RetryHint("; do końca tego odtwarzania dźwięki nie zabrzmią, następne spróbuje ponownie") +
                            ".");
            failed_ = true;
        }
        return false;
    }
    return true;
}

bool PulseSoundDevice::Open(std::string& reason)
{
    if (stream_ != nullptr)
        return true;
    bool timedOut = false;
    if (!Connect(reason, timedOut)) {
        CloseStream();
        return false;
    }
    return true;
}

bool PulseSoundDevice::IsOpen() { return stream_ != nullptr; }

SoundDevice::Result PulseSoundDevice::Play(const SoundSamples& samples, const StopRequested& stop)
{
    if (failed_)
        return Result::Failed;
    if (!Open()) {
        if (!failed_)
            ReportSoundLine("Nie ma urządzenia do odtwarzania dźwięku (serwer dźwięku nie odpowiada)" +
                            RetryHint("; następne odtwarzanie spróbuje ponownie") + ".");
        failed_ = true;
        return Result::Failed;
    }
    // Written piece by piece as the server makes room, that is once no more
    // than TargetLatency is left ahead. A server that makes no room for the
    // stall time has stopped taking sound.
    std::size_t at = 0;
    while (at < samples.size()) {
        std::size_t room = 0;
        const Wait wait = WaitUntil(
            [&] {
                room = pa_stream_writable_size(stream_) / BytesPerSample;
                return room > 0;
            },
            timings_.Stall, stop);
        if (wait == Wait::Stopped) {
            Drop();
            return Result::Stopped;
        }
        if (wait != Wait::Done) {
            std::string problem = "nie przyjmuje dźwięku od " + Seconds(timings_.Stall);
            if (wait == Wait::Failed) {
                Locked lock(loop_);
                problem = PulseReason(pa_context_errno(context_));
            }
            Fail(problem);
            return Result::Failed;
        }
        const std::size_t count = std::min({ChunkSamples, room, samples.size() - at});
        std::string problem;
        {
            Locked lock(loop_);
            if (pa_stream_write(stream_, samples.data() + at, count * BytesPerSample, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                problem = PulseReason(pa_context_errno(context_));
        }
        if (!problem.empty()) {
            Fail(problem);
            return Result::Failed;
        }
        at += count;
    }
    return Result::Played;
}

// The server's latency is the time until the last sample written is heard
// (on PipeWire, PipeWireTail more).
// It is asked again every few milliseconds, and the earliest end it gives is
// kept: once the queue has run dry the server holds the last answer rather
// than counting it down. A server that gives no answer for the stall time
// has stopped.
SoundDevice::Result PulseSoundDevice::Finish(const StopRequested& stop)
{
    if (stream_ == nullptr)
        return failed_ ? Result::Failed : Result::Played;
    // PipeWire's PulseAudio service plays the last piece of a stream, one
    // shorter than a graph cycle, only once told that no more follows.
    {
        Locked lock(loop_);
        if (pa_operation* drain = pa_stream_drain(stream_, nullptr, nullptr))
            pa_operation_unref(drain);
    }
    auto end = Clock::time_point::max();
    auto lastAnswer = Clock::now();
    for (;;) {
        if (stop && stop()) {
            Drop();
            return Result::Stopped;
        }
        pa_usec_t latency = 0;
        int negative = 0;
        int got = 0;
        bool good = true;
        {
            Locked lock(loop_);
            got = pa_stream_get_latency(stream_, &latency, &negative);
            good = PA_STREAM_IS_GOOD(pa_stream_get_state(stream_));
        }
        const auto now = Clock::now();
        if (!good || (got < 0 && got != -PA_ERR_NODATA)) {
            std::string problem;
            {
                Locked lock(loop_);
                problem = PulseReason(pa_context_errno(context_));
            }
            Fail(problem);
            return Result::Failed;
        }
        if (got == 0) {
            lastAnswer = now;
            const auto tail = pipeWire_.value_or(false) ? PipeWireTail : std::chrono::microseconds(0);
            end = std::min(end, now + std::chrono::microseconds(negative != 0 ? 0 : latency) + tail);
            if (now >= end)
                return Result::Played;
        } else if (now - lastAnswer > timings_.Stall) {
            Fail("nie odpowiada od " + Seconds(timings_.Stall));
            return Result::Failed;
        }
        std::this_thread::sleep_for(end == Clock::time_point::max() ? EndPoll
                                                                    : std::min<Clock::duration>(EndPoll, end - now));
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
    if (stream_ != nullptr) {
        Locked lock(loop_);
        if (pa_operation* flush = pa_stream_flush(stream_, nullptr, nullptr))
            pa_operation_unref(flush);
    }
    CloseStream();
}

void PulseSoundDevice::Fail(const std::string& reason)
{
    ReportSoundLine("Serwer dźwięku przestał działać (" + reason + ")" +
                    RetryHint("; do końca tego odtwarzania dźwięki nie zabrzmią, następne spróbuje ponownie") + ".");
    CloseStream();
    failed_ = true;
}

// Lets go of the stream and the connection without waiting for the server,
// which may not answer.
void PulseSoundDevice::CloseStream()
{
    if (loop_ == nullptr)
        return;
    {
        Locked lock(loop_);
        if (stream_ != nullptr) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_ != nullptr) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
    }
    stream_ = nullptr;
    context_ = nullptr;
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

} // namespace platform
