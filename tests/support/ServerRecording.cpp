#include "ServerRecording.h"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace soundtest {

namespace {

// Below this a sample counts as silent: about 2 % of the tones' level, so a
// tone's 5 ms edges lose well under a millisecond each.
constexpr int FaintLevel = 300;
// A tone goes on through a quiet stretch shorter than this (its zero
// crossings); a longer one ends it.
constexpr std::size_t SplitSamples = Rate / 1000;

} // namespace

MonitorRecorder::MonitorRecorder()
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // A short latency: each piece arrives within milliseconds of being played.
    const char* arguments[] = {"parec",        "--device=morse.monitor", "--raw", "--format=s16le", "--rate=48000",
                               "--channels=1", "--latency-msec=5",       nullptr};
    if (posix_spawnp(&child_, "parec", &actions, nullptr, const_cast<char**>(arguments), environ) != 0)
        child_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    reader_ = std::thread([this, fd = pipeEnds[0]] { Read(fd); });
}

MonitorRecorder::~MonitorRecorder() { Stop(); }

void MonitorRecorder::Read(int fd)
{
    std::vector<char> buffer(4096);
    std::vector<char> carry;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        const auto now = Clock::now();
        carry.insert(carry.end(), buffer.begin(), buffer.begin() + got);
        const std::size_t whole = carry.size() / 2;
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < whole; ++i)
            samples_.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(carry[2 * i]) |
                                                         static_cast<unsigned char>(carry[2 * i + 1]) << 8));
        carry.erase(carry.begin(), carry.begin() + static_cast<std::ptrdiff_t>(2 * whole));
        arrivals_.emplace_back(samples_.size(), now);
    }
    ::close(fd);
}

bool MonitorRecorder::WaitUntilRecording(std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        {
            std::lock_guard lock(mutex_);
            if (!samples_.empty())
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void MonitorRecorder::Stop()
{
    if (child_ > 0) {
        ::kill(child_, SIGTERM);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }
    if (reader_.joinable())
        reader_.join();
}

std::vector<std::int16_t> MonitorRecorder::Samples() const
{
    std::lock_guard lock(mutex_);
    return samples_;
}

// The monitor delivers at the server's steady rate, and a piece can only
// arrive late, never early: the piece that arrived soonest after its samples
// were played ties the recording's places to the clock.
Clock::time_point MonitorRecorder::PlayedAt(std::size_t sample) const
{
    std::lock_guard lock(mutex_);
    const auto seconds = [](double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    };
    if (arrivals_.empty())
        return Clock::time_point::max();
    auto start = Clock::time_point::max();
    for (const auto& [length, arrived] : arrivals_)
        start = std::min(start, arrived - seconds(static_cast<double>(length) / Rate));
    return start + seconds(static_cast<double>(sample + 1) / Rate);
}

std::vector<Tone> FindTones(const std::vector<std::int16_t>& samples)
{
    std::vector<Tone> tones;
    std::size_t quiet = 0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        if (std::abs(samples[n]) < FaintLevel) {
            ++quiet;
            continue;
        }
        if (!tones.empty() && quiet < SplitSamples && tones.back().End + quiet == n)
            tones.back().End = n + 1;
        else
            tones.push_back({n, n + 1});
        quiet = 0;
    }
    return tones;
}

double SamplesToMilliseconds(double samples) { return samples * 1000.0 / Rate; }

void PlayWithPacat(const std::vector<std::int16_t>& samples)
{
    // A pacat that failed leaves the pipe without a reader: the write fails
    // rather than ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    const char* arguments[] = {"pacat",          "--playback",   "--device=morse", "--raw",
                               "--format=s16le", "--rate=48000", "--channels=1",   nullptr};
    pid_t child = -1;
    if (posix_spawnp(&child, "pacat", &actions, nullptr, const_cast<char**>(arguments), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    // pacat reads while it plays; a pipe holds far less than a run.
    const auto* bytes = reinterpret_cast<const char*>(samples.data());
    std::size_t left = samples.size() * sizeof(std::int16_t);
    while (child > 0 && left > 0) {
        const ssize_t wrote = ::write(pipeEnds[1], bytes, left);
        if (wrote <= 0)
            break;
        bytes += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    ::close(pipeEnds[1]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
}

RecordedRun RecordRun(const std::function<void()>& play)
{
    using namespace std::chrono_literals;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    MonitorRecorder recorder;
    RecordedRun run;
    run.Recording = recorder.WaitUntilRecording(5s);
    std::this_thread::sleep_for(50ms);
    const auto start = Clock::now();
    play();
    const auto returned = Clock::now();
    // Whatever the server still plays after the return is heard too.
    std::this_thread::sleep_for(300ms);
    recorder.Stop();

    run.Tones = FindTones(recorder.Samples());
    if (!run.Tones.empty()) {
        run.FirstSoundMs = ms(recorder.PlayedAt(run.Tones.front().Begin) - start);
        run.ReturnAfterEndMs = ms(returned - recorder.PlayedAt(run.Tones.back().End - 1));
    }
    return run;
}

} // namespace soundtest
