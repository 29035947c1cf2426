// Times lifegame's main window as the user meets it, offscreen:
//
//   bench_window frame    DoStep on a busy board in colour: the step, the
//                         full repaint of the board and the three status
//                         texts; prints the median, 90th percentile and
//                         longest time in ms
//   bench_window timer    runs the simulation at track bar position 50 for
//                         10 s; prints the generations per second
//   bench_window sprite   a whole sprite walk with a 32 x 32 picture; prints
//                         its length in seconds and its number of steps
//   bench_window cpu busy|empty
//                         runs the simulation in colour at track bar
//                         position 50 for 10 s, on a busy board (a fresh
//                         soup every 100 generations) or an empty one;
//                         prints the process's CPU time (user + system) as
//                         a percentage of one core. Meant for a real display
//                         server (Xvfb), where pushing pixels out costs.
//
// Every run works in a fresh temporary folder holding only the picture, so
// no data file of the project is read or written. Error messages, if any,
// are printed instead of shown in a box.

#include "Application.h"
#include "ErrorHandler.h"
#include "Forms.h"
#include "PaintBox.h"
#include "Random.h"
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace lifegame;

namespace {

// Fills the board with a one-third random soup of random colours.
void Soup(unsigned seed)
{
    CLifeSimulation& engine = Form1->Session().Engine();
    platform::RandSeed(seed);
    for (int row = 1; row <= engine.GetHeight(); ++row)
        for (int column = 1; column <= engine.GetWidth(); ++column)
            engine.SetCell(column, row, platform::Random(3) == 0 ? CellEdit::Live : CellEdit::Dead);
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

int Frame()
{
    Form1->Kolory1->trigger();
    std::vector<double> ms;
    // A fresh soup every 50 steps keeps the board busy.
    for (unsigned round = 1; round <= 40; ++round) {
        Soup(round);
        for (int step = 0; step < 50; ++step) {
            QElapsedTimer clock;
            clock.start();
            Form1->DoStep();
            ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            // What else the step left for the event loop, as between two ticks.
            QCoreApplication::processEvents();
        }
    }
    std::printf("frame_median_ms %.4f\nframe_p90_ms %.4f\nframe_max_ms %.4f\n", Percentile(ms, 0.5),
                Percentile(ms, 0.9), Percentile(ms, 1.0));
    return 0;
}

int Timer()
{
    Soup(7);
    Form1->TSpeedTrackbar->setValue(50);
    Form1->Uruchomsymulacj1->trigger();
    const int before = Form1->Session().Engine().GetGeneration();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(10000, Qt::PreciseTimer, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const int generations = Form1->Session().Engine().GetGeneration() - before;
    std::printf("timer_generations %d\ntimer_seconds %.3f\ntimer_rate %.3f\n", generations, seconds,
                generations / seconds);
    return 0;
}

int Sprite()
{
    Soup(11);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (!Form1->Session().Walking())
            QCoreApplication::quit();
    });
    const int before = Form1->Session().Engine().GetGeneration();
    QElapsedTimer clock;
    clock.start();
    Form1->PacmanButton->trigger();
    watch.start(1);
    QCoreApplication::exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("sprite_seconds %.3f\nsprite_steps %d\n", seconds, Form1->Session().Engine().GetGeneration() - before);
    return 0;
}

// User plus system CPU time of this process so far, in seconds.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int Cpu(bool busy)
{
    Form1->Kolory1->trigger();
    Form1->TSpeedTrackbar->setValue(50);
    if (busy)
        Soup(3);
    QTimer reseed;
    unsigned seed = 3;
    QObject::connect(&reseed, &QTimer::timeout, [&seed] { Soup(++seed); });
    if (busy)
        reseed.start(2000);
    // Let the window settle on the display before the clock starts.
    QTimer::singleShot(500, Qt::PreciseTimer, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    Form1->Uruchomsymulacj1->trigger();
    const double cpuBefore = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(10000, Qt::PreciseTimer, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double cpu = CpuSeconds() - cpuBefore;
    std::printf("cpu_seconds %.3f\ncpu_wall_seconds %.3f\ncpu_percent %.2f\ncpu_generations %d\n", cpu, seconds,
                100.0 * cpu / seconds, Form1->Session().Engine().GetGeneration());
    return 0;
}

int CpuBusy() { return Cpu(true); }
int CpuEmpty() { return Cpu(false); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const char* mode = argc > 1 ? argv[1] : "";
    const char* board = argc > 2 ? argv[2] : "";
    const bool cpu = std::strcmp(mode, "cpu") == 0;
    int (*run)() = std::strcmp(mode, "frame") == 0           ? Frame
                   : std::strcmp(mode, "timer") == 0         ? Timer
                   : std::strcmp(mode, "sprite") == 0        ? Sprite
                   : cpu && std::strcmp(board, "busy") == 0  ? CpuBusy
                   : cpu && std::strcmp(board, "empty") == 0 ? CpuEmpty
                                                             : nullptr;
    if (!run) {
        std::fprintf(stderr, "usage: bench_window frame|timer|sprite|cpu busy|cpu empty\n");
        return 2;
    }

    platform::TApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    picture.save("pacman.bmp", "BMP");
    platform::SetErrorSink([](const std::string& message) { std::fprintf(stderr, "error: %s\n", message.c_str()); });

    CreateForms();
    Form1->show();
    QCoreApplication::processEvents();
    const int result = run();
    DestroyForms();
    return result;
}
