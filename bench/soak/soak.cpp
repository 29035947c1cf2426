// Soak run of lifegame (a benchmark, not a test): long enough to show a leak
// or a slow growth that no short test would.
//
//   soak [generations]      default 1 000 000
//
// 1. The engine alone: the same number of NextGeneration calls on a busy
//    board, counting every allocation made meanwhile; there must be none.
// 2. The main window, shown offscreen: that many generations through
//    Form1->DoStep(), each repainting the board and the status bar, with one
//    full sprite walk after another (the hidden menu item is triggered
//    whenever the walk is off) and a fresh soup whenever the board has
//    nearly died out. Reports allocations per step and the resident memory
//    at the start, every tenth of the way and at the end.
//
// Run it offscreen, in a release build:
//   QT_QPA_PLATFORM=offscreen build/release/bench/soak/soak
// It works in a fresh temporary folder holding only a sprite picture, so no
// data file of the project is read or written.

#include "ErrorHandler.h"
#include "Forms.h"
#include "LifeSimulation.h"
#include "Random.h"
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

using namespace lifegame;

// Every allocation of the process goes through here and is counted.
namespace {
std::atomic<unsigned long long> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr long DefaultGenerations = 1000000;
// Below this many live cells the board gets a fresh soup.
constexpr int SparseBoard = 200;

// Resident memory in KiB, from /proc/self/status.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// A one-third soup of random colours over the whole interior.
void Soup(CLifeSimulation& engine)
{
    for (int row = 1; row <= engine.GetHeight(); ++row)
        for (int column = 1; column <= engine.GetWidth(); ++column)
            engine.SetCell(column, row, platform::Random(3) == 0 ? CellEdit::Live : CellEdit::Dead);
}

int LiveCells(const CLifeSimulation& engine)
{
    const LSArray_t board = engine.GetBoard();
    int live = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
        live += board[i] != 0;
    return live;
}

void EngineAlone(long generations)
{
    CLifeSimulation engine(64, 64);
    platform::RandSeed(1);
    Soup(engine);
    long soups = 0;
    QElapsedTimer clock;
    clock.start();
    const unsigned long long before = allocations.load();
    for (long step = 1; step <= generations; ++step) {
        engine.NextGeneration();
        if (step % 1000 == 0 && LiveCells(engine) < SparseBoard) {
            Soup(engine);
            ++soups;
        }
    }
    const unsigned long long made = allocations.load() - before;
    std::printf("engine: %ld generations in %.1f s, %ld fresh soups\n", generations,
                static_cast<double>(clock.elapsed()) / 1000.0, soups);
    std::printf("engine: %llu allocations, %.6f per generation\n", made,
                static_cast<double>(made) / static_cast<double>(generations));
}

void Window(long generations)
{
    CLifeSimulation& engine = Form1->Session().Engine();
    platform::RandSeed(2);
    Soup(engine);
    long walks = 0;
    long soups = 0;
    const long report = generations / 10;
    const long startKiB = ResidentKiB();
    std::printf("window: resident %ld KiB at the start\n", startKiB);
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    const unsigned long long before = allocations.load();
    const long first = engine.GetGeneration();
    long nextReport = report;
    // Steps are counted by the engine: when the loop below hands control to
    // the event loop, the walk's timer may run a step of its own, which is
    // just as much a DoStep.
    for (long step = 0; step < generations; step = engine.GetGeneration() - first) {
        if (!Form1->Session().Walking()) {
            Form1->PacmanButton->trigger();
            ++walks;
        }
        Form1->DoStep();
        // What the step left for the event loop, as between two ticks.
        if (step % 64 == 0)
            QCoreApplication::processEvents();
        if (step % 1000 == 0 && LiveCells(engine) < SparseBoard) {
            Soup(engine);
            ++soups;
        }
        if (report > 0 && step + 1 >= nextReport) {
            std::printf("window: %7ld steps, resident %ld KiB, %.1f s\n", step + 1, ResidentKiB(),
                        static_cast<double>(clock.elapsed()) / 1000.0);
            std::fflush(stdout);
            nextReport += report;
        }
    }
    const long steps = engine.GetGeneration() - first;
    const unsigned long long made = allocations.load() - before;
    std::printf("window: %ld steps in %.1f s, %ld sprite walks started, %ld fresh soups\n", steps,
                static_cast<double>(clock.elapsed()) / 1000.0, walks, soups);
    std::printf("window: %llu allocations, %.3f per DoStep\n", made,
                static_cast<double>(made) / static_cast<double>(steps));
    // Where they come from: the repaint alone, and the status texts alone.
    constexpr int Samples = 1000;
    unsigned long long mark = allocations.load();
    for (int i = 0; i < Samples; ++i)
        Form1->RepaintBoard();
    const double repaint = static_cast<double>(allocations.load() - mark) / Samples;
    mark = allocations.load();
    for (int i = 0; i < Samples; ++i)
        engine.NextGeneration();
    const double generation = static_cast<double>(allocations.load() - mark) / Samples;
    std::printf(
        "window: of which NextGeneration %.3f, RepaintBoard %.3f, the rest (status texts, sprite, events) %.3f\n",
        generation, repaint, static_cast<double>(made) / static_cast<double>(steps) - generation - repaint);
    const long endKiB = ResidentKiB();
    std::printf("window: resident %ld KiB at the start, %ld KiB at the end (%+ld KiB)\n", startKiB, endKiB,
                endKiB - startKiB);
}

} // namespace

int main(int argc, char** argv)
{
    const long generations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : DefaultGenerations;
    if (generations <= 0) {
        std::fprintf(stderr, "usage: soak [generations]\n");
        return 2;
    }
    std::printf("resident %ld KiB before anything\n", ResidentKiB());
    EngineAlone(generations);

    QApplication application(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    QImage sprite(32, 32, QImage::Format_RGB32);
    sprite.fill(Qt::yellow);
    sprite.save("pacman.bmp", "BMP");
    platform::SetErrorSink([](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); });

    CreateForms();
    Form1->show();
    QCoreApplication::processEvents();
    Window(generations);
    DestroyForms();
    return 0;
}
