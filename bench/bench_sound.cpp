// Morse playback through a real PulseAudio server (started by bench/report
// with scripts/sound-server, reached through PULSE_SERVER), recorded from its
// monitor. Prints "key value" lines:
//   ratio_<layout>        recorded / summed length of "PARIS PARIS", for sound
//                         files of several rates and formats
//   hole_busy_ms          the largest hole inside a tone with every core busy
//   first_sound_ms        the longest delay from the first call to the sound
//   first_sound_median_ms its median over the same runs
//   return_after_end_min_ms, return_after_end_max_ms
//                         when a run returned, after its audible last file ended
//   pacat_hole_busy_ms, pacat_first_sound_ms, pacat_first_sound_median_ms
//                         the same for pacat playing the same samples on the
//                         same server, run by run beside morsegen
#include "MorseCode.h"
#include "MorseTones.h"
#include "ServerRecording.h"
#include "Sound.h"
#include "UserCharacters.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

void WriteSounds(const wavgen::WavLayout& layout)
{
    const struct {
        const char* name;
        int tone;
        int silence;
    } shapes[] = {{"dot.wav", 1, 1}, {"dash.wav", 3, 1}, {"silentdot.wav", 0, 2}, {"beep.wav", 2, 0}};
    for (const auto& shape : shapes) {
        const auto bytes = wavgen::WavFile(layout, wavgen::KeyedToneAt(layout.Rate, shape.tone, shape.silence));
        std::ofstream(shape.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

std::vector<std::string> FilesOf(const std::string& text)
{
    morse::MCTType table;
    morse::FillCodeTable(table);
    const std::u32string characters(text.begin(), text.end());
    std::vector<std::string> files;
    for (char symbol : morse::TextToMorse(table, characters, ' '))
        files.push_back(symbol == '.' ? "dot.wav" : symbol == '-' ? "dash.wav" : "silentdot.wav");
    return files;
}

// The span from the first tone's start to the last tone's end, as the files
// hold it, in milliseconds.
double SummedToneSpanMs(const std::vector<std::string>& files)
{
    double at = 0, first = -1, last = 0;
    for (const auto& file : files) {
        const int tone = file == "dot.wav" ? 1 : file == "dash.wav" ? 3 : file == "beep.wav" ? 2 : 0;
        const int silence = file == "silentdot.wav" ? 2 : file == "beep.wav" ? 0 : 1;
        if (tone > 0) {
            if (first < 0)
                first = at;
            last = at + tone * wavgen::UnitMilliseconds;
        }
        at += (tone + silence) * wavgen::UnitMilliseconds;
    }
    return last - first;
}

using Run = soundtest::RecordedRun;

// The files' samples as morsegen plays them (48 kHz mono), for pacat.
std::vector<std::int16_t> SamplesOf(const std::vector<std::string>& files)
{
    std::vector<std::int16_t> samples;
    for (const auto& file : files) {
        const int tone = file == "dot.wav" ? 1 : file == "dash.wav" ? 3 : file == "beep.wav" ? 2 : 0;
        const int silence = file == "silentdot.wav" ? 2 : file == "beep.wav" ? 0 : 1;
        const auto piece = wavgen::KeyedTone(tone, silence);
        samples.insert(samples.end(), piece.begin(), piece.end());
    }
    return samples;
}

Run PacatRun(const std::vector<std::int16_t>& samples)
{
    return soundtest::RecordRun([&] { soundtest::PlayWithPacat(samples); });
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Plays the files as one run, as the window does, and records it.
Run PlayAndRecord(const std::vector<std::string>& files)
{
    return soundtest::RecordRun([&] {
        platform::BeginSoundRun();
        for (const auto& file : files)
            platform::PlaySound(file);
        platform::EndSoundRun();
    });
}

double LargestHoleMs(const std::vector<soundtest::Tone>& tones)
{
    double largest = 0;
    for (std::size_t i = 0; i + 1 < tones.size(); ++i) {
        const double gap = soundtest::SamplesToMilliseconds(static_cast<double>(tones[i + 1].Begin - tones[i].End));
        if (gap < 30.0)
            largest = std::max(largest, gap);
    }
    return largest;
}

double SpanMs(const std::vector<soundtest::Tone>& tones)
{
    return tones.empty()
               ? 0
               : soundtest::SamplesToMilliseconds(static_cast<double>(tones.back().End - tones.front().Begin));
}

} // namespace

int main()
{
    if (std::getenv("PULSE_SERVER") == nullptr) {
        std::cerr << "bench_sound: set PULSE_SERVER to a server started by scripts/sound-server\n";
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / ("bench-sound-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    const auto paris = FilesOf("PARIS PARIS");
    std::vector<double> firstSounds, pacatFirstSounds;

    const struct {
        const char* key;
        wavgen::WavLayout layout;
    } layouts[] = {
        {"ratio_48k_mono_s16", {48000, 1, 16, false}},
        {"ratio_44k_stereo_s16", {44100, 2, 16, false}},
        {"ratio_22k_mono_u8", {22050, 1, 8, false}},
        {"ratio_96k_stereo_f32", {96000, 2, 32, true}},
    };
    for (const auto& layout : layouts) {
        WriteSounds(layout.layout);
        pacatFirstSounds.push_back(PacatRun(SamplesOf(paris)).FirstSoundMs);
        const Run run = PlayAndRecord(paris);
        firstSounds.push_back(run.FirstSoundMs);
        std::printf("%s %.4f\n", layout.key, SpanMs(run.Tones) / SummedToneSpanMs(paris));
    }

    WriteSounds({44100, 2, 16, false});
    {
        const std::string cores = std::to_string(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
        const char* arguments[] = {"stress-ng", "--cpu", cores.c_str(), "--timeout", "60s", "--quiet", nullptr};
        pid_t load = -1;
        if (posix_spawnp(&load, "stress-ng", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) {
            std::cerr << "bench_sound: stress-ng is missing\n";
            return 1;
        }
        std::this_thread::sleep_for(300ms);
        double hole = 0, pacatHole = 0;
        for (int repeat = 0; repeat < 3; ++repeat) {
            pacatHole = std::max(pacatHole, LargestHoleMs(PacatRun(SamplesOf(paris)).Tones));
            hole = std::max(hole, LargestHoleMs(PlayAndRecord(paris).Tones));
        }
        ::kill(load, SIGTERM);
        ::waitpid(load, nullptr, 0);
        std::printf("hole_busy_ms %.1f\npacat_hole_busy_ms %.1f\n", hole, pacatHole);
    }

    std::vector<std::string> endsAudibly = FilesOf("E");
    endsAudibly.push_back("beep.wav");
    double returnMin = 1e9, returnMax = -1e9;
    for (int repeat = 0; repeat < 5; ++repeat) {
        pacatFirstSounds.push_back(PacatRun(SamplesOf(endsAudibly)).FirstSoundMs);
        const Run run = PlayAndRecord(endsAudibly);
        firstSounds.push_back(run.FirstSoundMs);
        returnMin = std::min(returnMin, run.ReturnAfterEndMs);
        returnMax = std::max(returnMax, run.ReturnAfterEndMs);
    }
    std::printf("first_sound_ms %.1f\nfirst_sound_median_ms %.1f\n",
                *std::max_element(firstSounds.begin(), firstSounds.end()), Median(firstSounds));
    std::printf("pacat_first_sound_ms %.1f\npacat_first_sound_median_ms %.1f\n",
                *std::max_element(pacatFirstSounds.begin(), pacatFirstSounds.end()), Median(pacatFirstSounds));
    std::printf("return_after_end_min_ms %.1f\nreturn_after_end_max_ms %.1f\n", returnMin, returnMax);

    platform::CloseSound();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return 0;
}
