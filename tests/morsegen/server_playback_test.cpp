// Playback through a real PulseAudio server (scripts/sound-server, started by
// the test fixture), recorded from its null sink's monitor: every tone whole,
// in order and without holes, also with every core busy; the first sound
// soon after the call; the end of a run no earlier than the end of its sound;
// a stop that silences the sound at once. On PipeWire's PulseAudio service,
// which drops out now and then by itself, whatever client plays, the same
// runs are judged against pacat playing the same samples on the same server.
#include "MorseTones.h"
#include "ServerRecording.h"
#include "Sound.h"

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using soundtest::Clock;

namespace {

// The sounds are keyed tones of whole units; a file is so many units of tone,
// then so many of silence.
struct SoundShape {
    const char* Name;
    int ToneUnits;
    int SilenceUnits;
};
constexpr SoundShape Shapes[] = {
    {"dot.wav", 1, 1},
    {"dash.wav", 3, 1},
    {"silentdot.wav", 0, 2},
    // Sounding to its very last sample, so that the end of the file is heard.
    {"beep.wav", 2, 0},
};

// "SOS" as the window plays it with the space separator.
const std::vector<std::string> Sos = {"dot.wav",  "dot.wav",  "dot.wav",  "silentdot.wav",
                                      "dash.wav", "dash.wav", "dash.wav", "silentdot.wav",
                                      "dot.wav",  "dot.wav",  "dot.wav",  "silentdot.wav"};

// How far a tone's or a gap's length may be from the file's: the recording's
// faint level cuts up to a millisecond off each soft edge (8-bit files).
constexpr double LengthToleranceMs = 2.5;
// Gaps shorter than this lie inside a tone: no file holds so short a pause.
constexpr double HoleBelowMs = 30.0;

struct Expected {
    double BeginMs;
    double EndMs;
};

// Where the tones of the files lie, played back to back, from the first.
std::vector<Expected> ExpectedTones(const std::vector<std::string>& files)
{
    std::vector<Expected> tones;
    double at = 0;
    for (const auto& file : files) {
        const auto shape =
            std::find_if(std::begin(Shapes), std::end(Shapes), [&](const SoundShape& s) { return file == s.Name; });
        const double tone = shape->ToneUnits * wavgen::UnitMilliseconds;
        if (tone > 0)
            tones.push_back({at, at + tone});
        at += tone + shape->SilenceUnits * wavgen::UnitMilliseconds;
    }
    return tones;
}

// What a recording shows against the files played.
struct Comparison {
    std::size_t Tones = 0;
    std::size_t ExpectedTones = 0;
    double WorstToneMs = 0; // the largest difference of a tone's length
    double WorstGapMs = 0;  // the same for the pauses between tones
    double LargestHoleMs = 0;
    double TotalMs = 0;
    double ExpectedTotalMs = 0;
    std::string Details;
};

// The tones with every hole inside them bridged.
std::vector<soundtest::Tone> Bridged(const std::vector<soundtest::Tone>& tones)
{
    std::vector<soundtest::Tone> bridged;
    for (const auto& tone : tones) {
        if (!bridged.empty() &&
            soundtest::SamplesToMilliseconds(static_cast<double>(tone.Begin - bridged.back().End)) < HoleBelowMs)
            bridged.back().End = tone.End;
        else
            bridged.push_back(tone);
    }
    return bridged;
}

// Holes are measured in the tones as recorded; the lengths of tones and
// pauses with the holes bridged, so that a hole is counted once.
Comparison Compare(const std::vector<soundtest::Tone>& recorded, const std::vector<Expected>& expected)
{
    Comparison result;
    for (std::size_t i = 0; i + 1 < recorded.size(); ++i) {
        const double gap =
            soundtest::SamplesToMilliseconds(static_cast<double>(recorded[i + 1].Begin - recorded[i].End));
        if (gap < HoleBelowMs)
            result.LargestHoleMs = std::max(result.LargestHoleMs, gap);
    }
    const auto tones = Bridged(recorded);
    result.Tones = tones.size();
    result.ExpectedTones = expected.size();
    std::ostringstream details;
    if (!tones.empty()) {
        result.TotalMs = soundtest::SamplesToMilliseconds(static_cast<double>(tones.back().End - tones.front().Begin));
        result.ExpectedTotalMs = expected.back().EndMs - expected.front().BeginMs;
    }
    for (std::size_t i = 0; i < std::min(tones.size(), expected.size()); ++i) {
        const double length = tones[i].Milliseconds();
        result.WorstToneMs = std::max(result.WorstToneMs, std::abs(length - (expected[i].EndMs - expected[i].BeginMs)));
        details << " " << std::lround(length);
        if (i + 1 < std::min(tones.size(), expected.size())) {
            const double gap = soundtest::SamplesToMilliseconds(static_cast<double>(tones[i + 1].Begin - tones[i].End));
            result.WorstGapMs =
                std::max(result.WorstGapMs, std::abs(gap - (expected[i + 1].BeginMs - expected[i].EndMs)));
            details << " (" << std::lround(gap) << ")";
        }
    }
    result.Details = "tones and (pauses) in ms:" + details.str() +
                     (result.LargestHoleMs > 0 ? ", a hole of " + std::to_string(result.LargestHoleMs) + " ms" : "");
    return result;
}

// What is wrong with a recording of the files: empty when every tone is
// whole and in order, with no hole longer than allowedHoleMs.
std::string Faults(const soundtest::RecordedRun& run, const std::vector<std::string>& files, double allowedHoleMs)
{
    const Comparison seen = Compare(run.Tones, ExpectedTones(files));
    std::ostringstream faults;
    if (!run.Recording)
        faults << "parec records nothing; ";
    if (seen.Tones != seen.ExpectedTones)
        faults << seen.Tones << " tones, not " << seen.ExpectedTones << "; ";
    if (seen.LargestHoleMs >= allowedHoleMs)
        faults << "a hole inside a tone; ";
    if (seen.WorstToneMs > LengthToleranceMs)
        faults << "a tone " << seen.WorstToneMs << " ms off its length; ";
    if (seen.WorstGapMs > LengthToleranceMs)
        faults << "a pause " << seen.WorstGapMs << " ms off its length; ";
    if (std::abs(seen.TotalMs - seen.ExpectedTotalMs) > LengthToleranceMs)
        faults << "the whole " << seen.TotalMs << " ms, not " << seen.ExpectedTotalMs << "; ";
    const std::string found = faults.str();
    return found.empty() ? found : found + seen.Details;
}

bool OnPipeWire()
{
    const char* kind = std::getenv("MORSEGEN_TEST_SERVER");
    return kind != nullptr && std::string(kind) == "pipewire";
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What a command prints on standard output.
std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

// Loads every core of the machine for as long as it lives.
class CpuLoad {
public:
    CpuLoad()
    {
        const std::string cores = std::to_string(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
        const char* arguments[] = {"stress-ng", "--cpu", cores.c_str(), "--timeout", "60s", "--quiet", nullptr};
        if (posix_spawnp(&child_, "stress-ng", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
            child_ = -1;
        // Its workers are running before the sound starts.
        std::this_thread::sleep_for(300ms);
    }
    ~CpuLoad()
    {
        if (child_ > 0) {
            ::kill(child_, SIGTERM);
            ::waitpid(child_, nullptr, 0);
        }
    }
    bool Running() const { return child_ > 0; }

private:
    pid_t child_ = -1;
};

// The files' samples as morsegen plays them: 48 kHz mono, back to back.
std::vector<std::int16_t> SamplesOf(const std::vector<std::string>& files)
{
    std::vector<std::int16_t> samples;
    for (const auto& file : files) {
        const auto shape =
            std::find_if(std::begin(Shapes), std::end(Shapes), [&](const SoundShape& s) { return file == s.Name; });
        const auto piece = wavgen::KeyedTone(shape->ToneUnits, shape->SilenceUnits);
        samples.insert(samples.end(), piece.begin(), piece.end());
    }
    return samples;
}

// How much later than pacat's the first sound may come on PipeWire: the
// start of a stream there (its connection, WirePlumber linking it to the
// sink) varies by tens of milliseconds from one to the next, and pacat's
// differs from morsegen's in nothing the server does.
constexpr double FirstSoundMarginMs = 20.0;
// PipeWire's dropouts come at random: a run that shows more than pacat's is
// played again, this many times in all. A hole of the player's own comes
// back every time.
constexpr int PipeWireAttempts = 3;

struct Layout {
    const char* Name;
    wavgen::WavLayout Format;
};

class ServerPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run by ctest, with the sound server fixture";
        previousFolder = fs::current_path();
        folder = fs::temp_directory_path() / ("morsegen-server-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::current_path(folder);
    }

    void TearDown() override
    {
        platform::CloseSound();
        fs::current_path(previousFolder);
        fs::remove_all(folder);
    }

    void WriteSounds(const wavgen::WavLayout& layout)
    {
        for (const auto& shape : Shapes)
            WriteBytes(shape.Name,
                       wavgen::WavFile(layout, wavgen::KeyedToneAt(layout.Rate, shape.ToneUnits, shape.SilenceUnits)));
    }

    using Run = soundtest::RecordedRun;

    // Plays the files as one run, as the window does, and records it.
    Run PlayAndRecord(const std::vector<std::string>& files)
    {
        Run run = soundtest::RecordRun([&] {
            platform::BeginSoundRun();
            for (const auto& file : files)
                platform::PlaySound(file);
            platform::EndSoundRun();
        });
        EXPECT_TRUE(run.Recording) << "parec records nothing";
        return run;
    }

    // Plays the files as one run and checks what was heard: every tone
    // whole and in order, no hole. On PipeWire, pacat plays the same samples
    // just before: morsegen's run may show no hole longer than pacat's, nor
    // (unless the test loads the machine, when the start of any stream
    // varies by hundreds of milliseconds) its first sound come more than a
    // margin after pacat's; a run that does is played again
    // (PipeWireAttempts). Returns morsegen's run.
    Run PlayAndJudge(const std::vector<std::string>& files, bool judgeFirstSound = true)
    {
        if (!OnPipeWire()) {
            Run run = PlayAndRecord(files);
            EXPECT_EQ(Faults(run, files, 3.0), "");
            return run;
        }
        const auto samples = SamplesOf(files);
        std::string faults;
        Run run;
        for (int attempt = 0; attempt < PipeWireAttempts; ++attempt) {
            const Run pacat = soundtest::RecordRun([&] { soundtest::PlayWithPacat(samples); });
            run = PlayAndRecord(files);
            const double pacatHole = Compare(pacat.Tones, ExpectedTones(files)).LargestHoleMs;
            faults = Faults(run, files, std::max(3.0, pacatHole + 0.5));
            if (judgeFirstSound && run.FirstSoundMs > pacat.FirstSoundMs + FirstSoundMarginMs)
                faults += "; the first sound " + std::to_string(run.FirstSoundMs) + " ms after the call, pacat's " +
                          std::to_string(pacat.FirstSoundMs) + " ms";
            std::cout << "PipeWire, first sound " << run.FirstSoundMs << " ms (pacat " << pacat.FirstSoundMs
                      << " ms), largest hole " << Compare(run.Tones, ExpectedTones(files)).LargestHoleMs
                      << " ms (pacat " << pacatHole << " ms), returned " << run.ReturnAfterEndMs
                      << " ms after the end (pacat " << pacat.ReturnAfterEndMs << " ms)\n";
            if (faults.empty())
                break;
        }
        EXPECT_EQ(faults, "");
        return run;
    }

    fs::path previousFolder;
    fs::path folder;
};

TEST_F(ServerPlayback, FilesOfEveryRateAndFormatPlayWholeAndInOrder)
{
    const Layout layouts[] = {
        {"48 kHz 16-bit mono", {48000, 1, 16, false}},  {"44.1 kHz 16-bit stereo", {44100, 2, 16, false}},
        {"22.05 kHz 8-bit mono", {22050, 1, 8, false}}, {"96 kHz float stereo", {96000, 2, 32, true}},
        {"8 kHz 32-bit mono", {8000, 1, 32, false}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        WriteSounds(layout.Format);
        const Run run = PlayAndJudge(Sos);
        if (!OnPipeWire()) {
            EXPECT_LE(run.FirstSoundMs, 50.0) << "the first sound came late";
        }
    }
}

TEST_F(ServerPlayback, NoHolesWithEveryCoreBusy)
{
    WriteSounds({44100, 2, 16, false});
    const CpuLoad load;
    ASSERT_TRUE(load.Running()) << "stress-ng is missing (scripts/install-deps)";
    for (int repeat = 0; repeat < 2; ++repeat)
        PlayAndJudge(Sos, false);
}

TEST_F(ServerPlayback, RunEndsWhenTheLastSampleHasBeenPlayed)
{
    WriteSounds({44100, 2, 16, false});
    for (const auto& files : {std::vector<std::string>{"beep.wav"},
                              std::vector<std::string>{"dot.wav", "silentdot.wav", "dash.wav", "beep.wav"}}) {
        SCOPED_TRACE(files.size());
        const Run run = PlayAndJudge(files);
        std::cout << "first sound " << run.FirstSoundMs << " ms, return after end " << run.ReturnAfterEndMs << " ms\n";
        EXPECT_GE(run.ReturnAfterEndMs, 0.0) << "returned while the sound still played";
        EXPECT_LE(run.ReturnAfterEndMs, 60.0) << "returned long after the sound ended";
    }
}

// A termination signal's stop check, answered true during a long run: the
// sound stops within a few tens of milliseconds, and so does the run.
TEST_F(ServerPlayback, StopSilencesTheSoundAtOnce)
{
    WriteSounds({44100, 2, 16, false});
    std::atomic<bool> stop = false;
    platform::StopSoundWhen([&] { return stop.load(); });
    soundtest::MonitorRecorder recorder;
    ASSERT_TRUE(recorder.WaitUntilRecording(5s));

    std::atomic<Clock::time_point> stoppedAt{};
    std::thread stopper([&] {
        std::this_thread::sleep_for(500ms);
        stoppedAt = Clock::now();
        stop = true;
    });
    platform::BeginSoundRun();
    int played = 0;
    for (int call = 0; call < 40 && platform::PlaySound("dash.wav"); ++call)
        ++played;
    platform::EndSoundRun();
    const auto returned = Clock::now();
    stopper.join();
    std::this_thread::sleep_for(300ms);
    recorder.Stop();
    platform::StopSoundWhen({});

    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const auto tones = soundtest::FindTones(recorder.Samples());
    ASSERT_FALSE(tones.empty());
    EXPECT_LT(played, 10);
    EXPECT_LT(ms(returned - stoppedAt.load()), 30.0) << "the run went on after the stop";
    EXPECT_LT(ms(recorder.PlayedAt(tones.back().End - 1) - stoppedAt.load()), 50.0) << "the sound went on";
}

// A server that stops taking sound (its process stopped, or its sink
// suspended) ends the run within the stall time with one line, however long
// the run was to be, and the next run plays again. Before, the program waited
// for the server without a limit.
TEST_F(ServerPlayback, StalledServerEndsTheRunWithOneLine)
{
    WriteSounds({48000, 1, 16, false});
    const std::string server = std::getenv("PULSE_SERVER");
    const fs::path serverFolder = fs::path(server.substr(server.find(':') + 1)).parent_path();
    std::ifstream pidFile(serverFolder / "pid");
    std::string pid;
    ASSERT_TRUE(pidFile >> pid) << "no pid file in " << serverFolder;
    const auto stall = 2s;
    const struct {
        const char* name;
        std::string stall;
        std::string resume;
        bool beforeRun;
    } stalls[] = {
        {"server stopped during the run", "kill -STOP " + pid, "kill -CONT " + pid, false},
        {"server stopped before the run", "kill -STOP " + pid, "kill -CONT " + pid, true},
        {"sink suspended during the run", "pactl suspend-sink morse 1", "pactl suspend-sink morse 0", false},
    };
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    // PipeWire leaves a sink that is playing running when asked to suspend
    // it, so there is no stall to see.
    const bool onPulseAudio = !OnPipeWire();
    for (const auto& stalled : stalls) {
        SCOPED_TRACE(stalled.name);
        if (!onPulseAudio && stalled.stall.starts_with("pactl suspend"))
            continue;
        if (stalled.beforeRun) {
            ASSERT_EQ(std::system(stalled.stall.c_str()), 0);
        }
        std::atomic<Clock::time_point> stalledAt{Clock::now()};
        std::thread staller([&] {
            if (stalled.beforeRun)
                return;
            std::this_thread::sleep_for(500ms);
            stalledAt = Clock::now();
            EXPECT_EQ(std::system(stalled.stall.c_str()), 0);
        });
        ::testing::internal::CaptureStderr();
        platform::BeginSoundRun();
        for (int call = 0; call < 40; ++call)
            platform::PlaySound("dash.wav");
        platform::EndSoundRun();
        const auto returned = Clock::now();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        staller.join();
        EXPECT_EQ(std::system(stalled.resume.c_str()), 0);

        std::cout << stalled.name << ": the run ended " << ms(returned - stalledAt.load()) << " ms after the stall\n";
        EXPECT_LT(ms(returned - stalledAt.load()), ms(stall + 1s)) << "the run waited on past the stall time";
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("Serwer dźwięku"), std::string::npos) << errors;

        const Run next = PlayAndJudge({"dot.wav", "silentdot.wav", "beep.wav"});
        EXPECT_FALSE(next.Tones.empty()) << "the next run stayed silent";
    }
}

// The server lists the stream under the names the program gave; without an
// application name, under the executable's.
TEST_F(ServerPlayback, StreamCarriesTheNamesGiven)
{
    WriteSounds({48000, 1, 16, false});
    const struct {
        platform::SoundNames names;
        std::string application;
    } cases[] = {
        {{"Nadajnik", "Cwiczenie"}, "Nadajnik"},
        {{"", "Cwiczenie"}, "morse_server_test"},
    };
    for (const auto& named : cases) {
        SCOPED_TRACE(named.application);
        platform::SetSoundNames(named.names);
        // The stream stays open until the run ends.
        platform::BeginSoundRun();
        platform::PlaySound("dash.wav");
        const std::string streams = CommandOutput("LC_ALL=C pactl list sink-inputs");
        platform::EndSoundRun();
        EXPECT_NE(streams.find("application.name = \"" + named.application + "\""), std::string::npos) << streams;
        EXPECT_NE(streams.find("media.name = \"" + named.names.Stream + "\""), std::string::npos) << streams;
    }
    platform::SetSoundNames({});
}

} // namespace
