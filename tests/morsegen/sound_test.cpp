// Playback through the real SDL path, recorded by SDL's disk audio driver,
// which writes every sample the device plays into a file.
#include "ChildProcess.h"
#include "Errors.h"
#include "MorseTones.h"
#include "ScratchFolder.h"
#include "Sound.h"
#include "WavDecoder.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Samples = std::vector<std::int16_t>;

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Samples ReadSamples(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Samples samples(bytes.size() / sizeof(std::int16_t));
    std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t), reinterpret_cast<char*>(samples.data()));
    return samples;
}

// The samples of a WAV file as SDL reads them; our files are already in the
// output's format, so these are the samples the device must play.
Samples LoadWavSamples(const std::string& fileName)
{
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(fileName.c_str(), &spec, &buffer, &length) == nullptr) {
        ADD_FAILURE() << fileName << ": " << SDL_GetError();
        return {};
    }
    EXPECT_EQ(spec.format, AUDIO_S16SYS);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.freq, platform::SoundSampleRate);
    Samples samples(length / sizeof(std::int16_t));
    std::copy_n(buffer, samples.size() * sizeof(std::int16_t), reinterpret_cast<Uint8*>(samples.data()));
    SDL_FreeWAV(buffer);
    return samples;
}

// The device plays silence until the first sound is queued, and again after
// the last; what lies between must be exactly the expected samples.
Samples WithoutLeadingSilence(const Samples& samples)
{
    auto first = std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; });
    return Samples(first, samples.end());
}

// The samples from the first sounding one to the last: a sound without the
// silence around it, which the device may pad with any amount.
Samples Sounding(const Samples& samples)
{
    const auto nonZero = [](auto s) { return s != 0; };
    const auto first = std::find_if(samples.begin(), samples.end(), nonZero);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), nonZero).base();
    return first < last ? Samples(first, last) : Samples();
}

// Whether the recording holds the sounds in this order, each whole.
bool HoldsInOrder(const Samples& recording, const std::vector<std::string>& fileNames)
{
    auto from = recording.begin();
    for (const auto& fileName : fileNames) {
        const Samples sound = Sounding(LoadWavSamples(fileName));
        from = std::search(from, recording.end(), sound.begin(), sound.end());
        if (from == recording.end())
            return false;
        from += static_cast<std::ptrdiff_t>(sound.size());
    }
    return true;
}

// The state of the output device as SDL reports it: stopped when none is
// open. SDL numbers open devices from 1 up, and the output opens only one.
SDL_AudioStatus DeviceStatus()
{
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
        if (const SDL_AudioStatus status = SDL_GetAudioDeviceStatus(id); status != SDL_AUDIO_STOPPED)
            return status;
    return SDL_AUDIO_STOPPED;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::size_t CountLines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class SoundPlayback : public ::testing::Test, protected ScratchFolder {
protected:
    void SetUp() override
    {
        for (const auto& sound : wavgen::SoundFiles)
            WriteBytes(sound.Name, wavgen::WavFile(wavgen::KeyedTone(sound.ToneUnits, sound.SilenceUnits)));
        recording = folder / "played.raw";
        // The disk driver announces itself on standard error; only our own
        // lines are of interest there.
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    }

    void TearDown() override
    {
        platform::CloseSound();
        platform::SetSoundTimings({});
        unsetenv("SDL_DISKAUDIODELAY");
    }

    // The scratch folder, the working directory.
    const fs::path folder = Dir();
    fs::path recording;
};

// Files and samples made in the program, mixed in one run, as one stream.
TEST_F(SoundPlayback, ConsecutiveSoundsPlayAsOneStreamWithoutGaps)
{
    // A made sound is named by its samples, a file by its name.
    struct Sound {
        std::string FileName;
        Samples Made;
    };
    const Samples made = wavgen::KeyedTone(2, 1);
    const std::vector<Sound> sequence = {{"dot.wav", {}}, {"silentdot.wav", {}}, {"", made},     {"dash.wav", {}},
                                         {"", made},      {"silentdot.wav", {}}, {"dot.wav", {}}};
    Samples expected;
    for (const Sound& sound : sequence) {
        const Samples samples = sound.FileName.empty() ? sound.Made : LoadWavSamples(sound.FileName);
        expected.insert(expected.end(), samples.begin(), samples.end());
    }
    const auto expectedDuration = std::chrono::milliseconds(1000 * expected.size() / platform::SoundSampleRate);

    const auto start = std::chrono::steady_clock::now();
    platform::BeginSoundRun();
    for (const Sound& sound : sequence)
        EXPECT_TRUE(sound.FileName.empty() ? platform::PlaySamples(sound.Made) : platform::PlaySound(sound.FileName));
    platform::EndSoundRun();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    platform::CloseSound();

    // Synchronous: the run ends only once SDL has handed the last sample
    // over and its buffer has had time to play (the disk driver writes a
    // buffer at once, then waits as long as it plays).
    EXPECT_GT(elapsed, expectedDuration - std::chrono::milliseconds(5));
    const Samples played = WithoutLeadingSilence(ReadSamples(recording));
    expected = WithoutLeadingSilence(expected);
    ASSERT_GE(played.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()))
        << "the recording differs from the sounds played back to back";
    EXPECT_TRUE(std::all_of(played.begin() + static_cast<std::ptrdiff_t>(expected.size()), played.end(),
                            [](auto s) { return s == 0; }));
}

TEST_F(SoundPlayback, UnplayableFileSoundsDefaultToneAndNamesFileAndReason)
{
    WriteBytes("broken.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
    for (const std::string fileName : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(fileName);
        fs::remove(recording);
        ::testing::internal::CaptureStderr();
        platform::PlaySound(fileName);
        platform::CloseSound();
        const std::string errors = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(CountLines(errors), 1u) << errors;
        EXPECT_NE(errors.find((folder / fileName).string()), std::string::npos) << errors;
        const Samples played = ReadSamples(recording);
        const auto sounding = std::count_if(played.begin(), played.end(), [](auto s) { return s != 0; });
        EXPECT_GT(sounding, platform::SoundSampleRate / 20) << "no default tone was played";
    }
}

// The separator's file holds silence: in its place silence sounds, as long
// as the file we ship, never a beep that would count as one more dot.
TEST_F(SoundPlayback, UnplayableFileOfSilenceIsSilence)
{
    WriteBytes("broken.wav", {'R', 'I', 'F', 'F'});
    for (const std::string fileName : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(fileName);
        fs::remove(recording);
        ::testing::internal::CaptureStderr();
        platform::BeginSoundRun();
        platform::PlaySound("dot.wav");
        platform::PlaySound(fileName, platform::SoundStandIn::Silence);
        platform::PlaySound(fileName, platform::SoundStandIn::Silence);
        platform::PlaySound("dot.wav");
        platform::EndSoundRun();
        platform::CloseSound();
        const std::string errors = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(CountLines(errors), 1u) << errors;
        EXPECT_NE(errors.find((folder / fileName).string()), std::string::npos) << errors;
        EXPECT_NE(errors.find("cisza"), std::string::npos) << errors;
        const Samples dot = LoadWavSamples("dot.wav");
        const Samples silence = platform::StandInSilence();
        Samples expected = dot;
        for (int gap = 0; gap < 2; ++gap)
            expected.insert(expected.end(), silence.begin(), silence.end());
        expected.insert(expected.end(), dot.begin(), dot.end());
        expected = WithoutLeadingSilence(expected);
        const Samples played = WithoutLeadingSilence(ReadSamples(recording));
        ASSERT_GE(played.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()))
            << "the gaps did not sound as silence between the two dots";
    }
}

// For the command line: the output opened before anything is printed or
// played, or one Polish line naming the server or device and the reason.
// PULSE_SERVER names the server, and its failure is what is reported, not
// the ALSA that SDL would try next.
TEST_F(SoundPlayback, OpenSoundOutputNamesTheServerOrDeviceAndTheReason)
{
    // A socket no server listens on any more.
    const fs::path dead = folder / "dead-server";
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, dead.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    const struct {
        const char* Name;
        const char* Driver; // SDL_AUDIODRIVER, or none
        std::string PulseServer;
        std::vector<std::string> Says;
    } failures[] = {
        {"a dead PulseAudio socket",
         nullptr,
         "unix:" + dead.string(),
         {"PulseAudio", dead.string(), "nikt nie przyjmuje tam połączeń"}},
        {"a PulseAudio server that is not there",
         "pulseaudio",
         "unix:" + (folder / "none").string(),
         {"PulseAudio", (folder / "none").string()}},
        {"an SDL driver that does not exist", "no-such-driver", "", {"no-such-driver", "nie ma takiego sterownika"}},
    };
    platform::SetSoundRetryHint(false);
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.Name);
        if (failure.Driver != nullptr)
            setenv("SDL_AUDIODRIVER", failure.Driver, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        if (failure.PulseServer.empty())
            unsetenv("PULSE_SERVER");
        else
            setenv("PULSE_SERVER", failure.PulseServer.c_str(), 1);
        ::testing::internal::CaptureStderr();
        try {
            platform::OpenSoundOutput();
            ADD_FAILURE() << "opened";
        } catch (const platform::Error& error) {
            const std::string message = error.what();
            for (const std::string& part : failure.Says)
                EXPECT_NE(message.find(part), std::string::npos) << message;
            EXPECT_EQ(message.find("ALSA"), std::string::npos) << message;
            EXPECT_EQ(message.find("ponownie"), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_TRUE(message.ends_with(".")) << message;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        platform::CloseSound();
    }
    unsetenv("PULSE_SERVER");

    // The line of a failed playback keeps its hint of the next one in the
    // window only.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    for (const bool hint : {false, true}) {
        SCOPED_TRACE(hint);
        platform::SetSoundRetryHint(hint);
        ::testing::internal::CaptureStderr();
        platform::BeginSoundRun();
        platform::PlaySound("dot.wav");
        platform::EndSoundRun();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(errors), 1u) << errors;
        EXPECT_EQ(errors.find("ponownie") != std::string::npos, hint) << errors;
        platform::CloseSound();
    }

    // A device that is there opens, silently.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(platform::OpenSoundOutput());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SoundPlayback, WithoutOutputDeviceSaysSoOnceAndStaysSilent)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    for (int call = 0; call < 3; ++call)
        platform::PlaySound("dash.wav");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(CountLines(errors), 1u) << errors;
    EXPECT_LT(elapsed, std::chrono::milliseconds(200));
}

// No sound server and SDL left to choose: SDL falls back on ALSA, whose
// library would add lines of its own for each failed open. One line per run
// at most (none where a sound card answers).
TEST_F(SoundPlayback, WithoutAnyServerAtMostOneLinePerRun)
{
    unsetenv("SDL_AUDIODRIVER");
    setenv("PULSE_SERVER", ("unix:" + (folder / "no-server").string()).c_str(), 1);
    const std::string runtime = (folder / "runtime").string();
    fs::create_directories(runtime);
    const char* previousRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = previousRuntime != nullptr ? previousRuntime : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ::testing::internal::CaptureStderr();
        platform::BeginSoundRun();
        for (int call = 0; call < 3; ++call)
            platform::PlaySound("dot.wav");
        platform::EndSoundRun();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_LE(CountLines(errors), 1u) << errors;
    }
    platform::CloseSound();
    unsetenv("PULSE_SERVER");
    if (previousRuntime != nullptr)
        setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(SoundPlayback, DeviceIsPausedWhenDrainedResumedBySoundAndClosedWhenIdle)
{
    const auto idleClose = 400ms;
    platform::SetSoundTimings({.IdleClose = idleClose});

    // Each sound plays whole (the recording below), so the device is paused
    // only once it has played everything, and the second sound resumes it.
    platform::PlaySound("dot.wav");
    ASSERT_TRUE(WaitFor([] { return DeviceStatus() == SDL_AUDIO_PAUSED; }, 1s)) << "not paused once drained";
    platform::PlaySound("dash.wav");
    ASSERT_TRUE(WaitFor([] { return DeviceStatus() == SDL_AUDIO_PAUSED; }, 1s));
    const auto pausedAt = std::chrono::steady_clock::now();

    // Closed, and SDL's audio shut down with it.
    ASSERT_TRUE(WaitFor([] { return SDL_WasInit(SDL_INIT_AUDIO) == 0; }, 5s)) << "not closed when idle";
    const auto idle = std::chrono::steady_clock::now() - pausedAt;
    EXPECT_GT(idle, idleClose - 50ms);
    EXPECT_LT(idle, idleClose + 500ms);
    EXPECT_EQ(DeviceStatus(), SDL_AUDIO_STOPPED);
    EXPECT_FALSE(HoldsOpen(recording));
    EXPECT_TRUE(HoldsInOrder(ReadSamples(recording), {"dot.wav", "dash.wav"}));

    // The next sound opens a device again.
    const fs::path second = folder / "second.raw";
    setenv("SDL_DISKAUDIOFILE", second.c_str(), 1);
    platform::PlaySound("dot.wav");
    platform::CloseSound();
    EXPECT_TRUE(HoldsInOrder(ReadSamples(second), {"dot.wav"}));
}

// A device that fails makes the rest of its run silent, and the next run
// tries again: a device that has come back is used.
TEST_F(SoundPlayback, FailedDeviceIsTriedAgainOnTheNextRun)
{
    const struct {
        const char* fault;
        std::function<void()> make;
        const char* says;
    } faults[] = {
        {"cannot be opened", [&] { setenv("SDL_DISKAUDIOFILE", (folder / "unplugged" / "played.raw").c_str(), 1); },
         "Nie ma urządzenia"},
        // Every write fails, as with a device unplugged or a sound server
        // gone while it plays.
        {"fails while playing", [] { setenv("SDL_DISKAUDIOFILE", "/dev/full", 1); }, "przestało działać"},
        // One buffer in 600 ms: the queue stops shrinking for longer than
        // the output waits.
        {"stalls",
         [] {
             setenv("SDL_DISKAUDIODELAY", "600", 1);
             platform::SetSoundTimings({.Stall = 200ms});
         },
         "przestało odtwarzać"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.fault);
        fault.make();
        ::testing::internal::CaptureStderr();
        const auto start = std::chrono::steady_clock::now();
        platform::BeginSoundRun();
        for (int call = 0; call < 3; ++call)
            platform::PlaySound("dash.wav");
        const auto elapsed = std::chrono::steady_clock::now() - start;
        std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(errors), 1u) << errors;
        EXPECT_NE(errors.find(fault.says), std::string::npos) << errors;
        EXPECT_LT(elapsed, 2s);

        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
        unsetenv("SDL_DISKAUDIODELAY");
        platform::SetSoundTimings({});
        fs::remove(recording);
        ::testing::internal::CaptureStderr();
        platform::BeginSoundRun();
        platform::PlaySound("dot.wav");
        platform::CloseSound();
        errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "");
        EXPECT_TRUE(HoldsInOrder(ReadSamples(recording), {"dot.wav"})) << "the device was not tried again";
    }
}

} // namespace
