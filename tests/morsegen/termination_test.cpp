// SIGTERM and SIGINT during a long playback: the sound stops at once and the
// program quits as if its window had been closed. Each case runs in a child
// process of its own, set up as morsegen's main() sets itself up, playing
// through SDL's disk driver so that what was played can be read back.
#include "ChildProcess.h"
#include "MorseTones.h"
#include "Shutdown.h"
#include "Sound.h"
#include "morse.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace morsegen;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The signal comes this long into a playback of about 7.5 seconds.
constexpr auto SignalAfter = 600ms;
// What may still sound after it: what SDL has already handed to the device.
constexpr auto StopWithin = 100ms;
constexpr auto QuitWithin = 500ms;

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// How far into the recording, in seconds, its last sounding sample lies.
double LastSoundSeconds(const fs::path& recording)
{
    std::ifstream file(recording, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t), reinterpret_cast<char*>(samples.data()));
    std::size_t last = samples.size();
    while (last > 0 && samples[last - 1] == 0)
        --last;
    return static_cast<double>(last) / platform::SoundSampleRate;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Starts a conversion of a long text with sound on, sends itself the signal
// from another thread while the window is blocked by playback, and leaves
// the process with exec()'s result, or 4 when the sound went on too long,
// the loop was left late or the audio device stayed open.
[[noreturn]] void PlayUntilSignalled(int signalNumber)
{
    const fs::path folder = fs::temp_directory_path() / ("morsegen-signal-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    for (const auto& sound : wavgen::SoundFiles)
        WriteBytes(sound.Name, wavgen::WavFile(wavgen::KeyedTone(sound.ToneUnits, sound.SilenceUnits)));
    const fs::path recording = folder / "played.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);

    int argc = 1;
    char name[] = "morsegen";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    platform::QuitOnTerminationSignals(application);
    platform::StopSoundWhen(platform::TerminationRequested);
    TForm1 form;
    form.show();
    form.Edit_Text->setText("SOS SOS SOS SOS");
    form.Chb_Sound->setChecked(true);

    Clock::time_point started;
    Clock::time_point signalled;
    std::thread sender;
    QTimer::singleShot(0, &form, [&] {
        started = Clock::now();
        sender = std::thread([&] {
            std::this_thread::sleep_for(SignalAfter);
            signalled = Clock::now();
            ::kill(::getpid(), signalNumber);
        });
        form.Btn_Text2Morse->click();
    });
    QTimer::singleShot(30000, &application, [] { QCoreApplication::exit(3); });
    const int result = application.exec();
    const Clock::time_point left = Clock::now();
    sender.join();
    platform::CloseSound();

    const double soundAfter = LastSoundSeconds(recording) * 1000.0 - Milliseconds(signalled - started);
    const double quitAfter = Milliseconds(left - signalled);
    const bool closed = SDL_WasInit(SDL_INIT_AUDIO) == 0 && !HoldsOpen(recording);
    std::fprintf(stderr, "sound went on %.0f ms after the signal; audio device %s\n", soundAfter,
                 closed ? "closed" : "still open");
    std::fprintf(stderr, "event loop left %.0f ms after the signal with %d\n", quitAfter, result);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    const bool inTime = soundAfter <= Milliseconds(StopWithin) && quitAfter <= Milliseconds(QuitWithin);
    std::exit(result != 0 ? result : inTime && closed ? 0 : 4);
}

class TerminationDuringPlayback : public ::testing::TestWithParam<int> {};

TEST_P(TerminationDuringPlayback, StopsTheSoundAtOnceAndQuitsCleanly)
{
    const int signalNumber = GetParam();
    EXPECT_EXIT(PlayUntilSignalled(signalNumber), ::testing::ExitedWithCode(0), "event loop left");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationDuringPlayback, ::testing::Values(SIGTERM, SIGINT), SignalName);

} // namespace

CHILD_PROCESS_TEST_MAIN()
