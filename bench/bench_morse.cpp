// How long a conversion with sound blocks the window, against how long the
// sounds it plays last: prints "key value" lines for bench/report.
//   bench_morse [TEXT]   (run in data/, with SDL_AUDIODRIVER=disk)

#include "Application.h"
#include "Sound.h"
#include "morse.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using namespace morsegen;

namespace {

// The length of a WAV file in seconds, from its own format.
double SecondsOf(const std::string& fileName)
{
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(fileName.c_str(), &spec, &samples, &bytes)) {
        std::fprintf(stderr, "bench_morse: %s: %s\n", fileName.c_str(), SDL_GetError());
        return 0;
    }
    SDL_FreeWAV(samples);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    return static_cast<double>(bytes) / frameBytes / spec.freq;
}

const char* FileFor(QChar c) { return c == '.' ? "dot.wav" : c == '-' ? "dash.wav" : "silentdot.wav"; }

} // namespace

int main(int argc, char** argv)
{
    platform::TApplication application(argc, argv);
    const QString text = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("SOS SOS");

    TForm1 form;
    form.show();
    form.Edit_Text->setText(text);
    form.Chb_Sound->setChecked(true);
    QApplication::processEvents();

    // The first conversion opens the output device; time the second one.
    form.Btn_Text2MorseClick();
    const auto start = std::chrono::steady_clock::now();
    form.Btn_Text2MorseClick();
    const double blocked = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::map<std::string, double> lengths;
    double played = 0;
    for (QChar c : form.Edit_Morse->text()) {
        const std::string file = FileFor(c);
        if (!lengths.count(file))
            lengths[file] = SecondsOf(file);
        played += lengths[file];
    }
    platform::CloseSound();

    std::printf("morse_blocked_seconds %.4f\n", blocked);
    std::printf("morse_sound_seconds %.4f\n", played);
    std::printf("morse_files %lld\n", static_cast<long long>(form.Edit_Morse->text().size()));
    std::printf("morse_ratio %.4f\n", played > 0 ? blocked / played : 0.0);
    return 0;
}
