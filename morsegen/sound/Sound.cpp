#include "Sound.h"

#include "Errors.h"
#include "PulseSoundDevice.h"
#include "SdlSoundDevice.h"
#include "SoundFile.h"
#include "SoundReport.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// Whether SDL, left to choose or told to, would play through a PulseAudio
// server (or PipeWire's PulseAudio layer): then our own client plays instead,
// since it knows when the server has played the last sample. SDL tries the
// drivers of a comma-separated list in turn; the first one decides here.
bool SdlWouldUsePulseAudio()
{
    const char* drivers = std::getenv("SDL_AUDIODRIVER");
    if (drivers == nullptr || *drivers == '\0')
        return true;
    const std::string_view list(drivers);
    std::string first(list.substr(0, list.find(',')));
    std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
    return first == "pulseaudio" || first == "pipewire";
}

// The output: a stop check asked on the playing thread, never under a
// device's lock, and the two devices, one of which is in use at a time.
class Output {
public:
    bool PlayFile(const std::string& fileName, SoundStandIn standIn);
    bool Play(const SoundSamples& samples);
    void BeginRun();
    void OpenNow();
    void EndRun();
    void Close();
    bool Stopped();
    void SetStopCheck(SoundStopCheck check);
    void StopRun() { runStopped_ = true; }
    bool RunFailed() const { return runFailed_; }
    SoundTimings SetTimings(const SoundTimings& timings)
    {
        pulse_.SetTimings(timings);
        return sdl_.SetTimings(timings);
    }
    void SetNames(const SoundNames& names)
    {
        pulse_.SetNames(names);
        sdl_.SetNames(names);
    }

private:
    SoundDevice& Device();

    SdlSoundDevice sdl_;
    PulseSoundDevice pulse_;
    // The files decoded in this run, by name and stand-in.
    std::map<std::pair<std::string, SoundStandIn>, SoundSamples> decoded_;
    bool inRun_ = false;
    SoundStopCheck stopCheck_;
    bool stopped_ = false;
    // Set from another thread to end the run under way.
    std::atomic<bool> runStopped_ = false;
    // A device failed in this run.
    std::atomic<bool> runFailed_ = false;
};

bool Output::PlayFile(const std::string& fileName, SoundStandIn standIn)
{
    if (Stopped())
        return false;
    // Loaded whole before anything reaches the device, once per run: a
    // conversion plays the same three files over and over. A sound outside
    // a run reads its file anew.
    if (!inRun_)
        decoded_.clear();
    const auto key = std::make_pair(fileName, standIn);
    auto known = decoded_.find(key);
    if (known == decoded_.end())
        known = decoded_.emplace(key, LoadSoundFile(fileName, standIn)).first;
    return Play(known->second);
}

bool Output::Play(const SoundSamples& samples)
{
    if (Stopped())
        return false;
    const SoundDevice::Result result = Device().Play(samples, [this] { return Stopped(); });
    if (result == SoundDevice::Result::Failed)
        runFailed_ = true;
    return result != SoundDevice::Result::Stopped;
}

void Output::BeginRun()
{
    // A file changed between two conversions is read anew.
    decoded_.clear();
    runStopped_ = false;
    runFailed_ = false;
    inRun_ = true;
    sdl_.BeginRun();
    pulse_.BeginRun();
}

// The device the next sound would use, opened now. With PULSE_SERVER set
// the user has named the server: its failure is the answer, not whatever
// SDL would fall back to (ALSA, which fails for its own reasons).
void Output::OpenNow()
{
    if (pulse_.IsOpen() || sdl_.IsOpen())
        return;
    std::string pulseReason;
    if (SdlWouldUsePulseAudio()) {
        if (pulse_.Open(pulseReason))
            return;
        const char* named = std::getenv("PULSE_SERVER");
        if (named != nullptr && *named != '\0')
            throw Error("Nie można odtwarzać dźwięku: " + pulseReason + ".");
    }
    std::string sdlReason;
    if (sdl_.OpenNow(sdlReason))
        return;
    throw Error("Nie można odtwarzać dźwięku: " + (pulseReason.empty() ? "" : pulseReason + "; ") + sdlReason + ".");
}

void Output::EndRun()
{
    inRun_ = false;
    if (pulse_.IsOpen()) {
        if (pulse_.Finish([this] { return Stopped(); }) == SoundDevice::Result::Failed)
            runFailed_ = true;
        // An idle program holds no stream of the server.
        pulse_.Close();
    } else if (sdl_.IsOpen()) {
        if (sdl_.Finish([this] { return Stopped(); }) == SoundDevice::Result::Failed)
            runFailed_ = true;
    }
}

void Output::Close()
{
    decoded_.clear();
    inRun_ = false;
    pulse_.Close();
    sdl_.Close();
}

bool Output::Stopped()
{
    if (runStopped_)
        return true;
    if (!stopped_ && stopCheck_ && stopCheck_())
        stopped_ = true;
    return stopped_;
}

void Output::SetStopCheck(SoundStopCheck check)
{
    stopCheck_ = std::move(check);
    stopped_ = false;
}

// The device already open goes on playing; otherwise our PulseAudio client
// where SDL would use a PulseAudio server and one answers, else SDL.
SoundDevice& Output::Device()
{
    if (pulse_.IsOpen() || pulse_.Failed())
        return pulse_;
    if (sdl_.IsOpen())
        return sdl_;
    // A server that is there but does not answer has been reported and
    // keeps the run silent: SDL would wait for it without a limit.
    if (SdlWouldUsePulseAudio() && (pulse_.Open() || pulse_.Failed()))
        return pulse_;
    return sdl_;
}

Output& TheOutput()
{
    static Output output;
    return output;
}

SoundSink& CurrentSink()
{
    static SoundSink sink;
    return sink;
}

// With a sink installed, the sound goes to it, by name, instead of the device.
bool ToSink(const std::string& fileName)
{
    if (TheOutput().Stopped())
        return false;
    CurrentSink()(fileName);
    return true;
}

} // namespace

bool PlaySound(const std::string& fileName, SoundStandIn standIn)
{
    return CurrentSink() ? ToSink(fileName) : TheOutput().PlayFile(fileName, standIn);
}

bool PlaySamples(const SoundSamples& samples) { return CurrentSink() ? ToSink({}) : TheOutput().Play(samples); }

void BeginSoundRun() { TheOutput().BeginRun(); }

void OpenSoundOutput()
{
    if (!CurrentSink())
        TheOutput().OpenNow();
}

void SetSoundRetryHint(bool on) { RetryHintShown() = on; }

void EndSoundRun()
{
    if (!CurrentSink())
        TheOutput().EndRun();
}

void CloseSound() { TheOutput().Close(); }

void StopSoundRun() { TheOutput().StopRun(); }

bool SoundRunFailed() { return !CurrentSink() && TheOutput().RunFailed(); }

void StopSoundWhen(SoundStopCheck check) { TheOutput().SetStopCheck(std::move(check)); }

SoundTimings SetSoundTimings(const SoundTimings& timings) { return TheOutput().SetTimings(timings); }

void SetSoundNames(const SoundNames& names) { TheOutput().SetNames(names); }

SoundSink SetSoundSink(SoundSink sink)
{
    SoundSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

} // namespace platform
