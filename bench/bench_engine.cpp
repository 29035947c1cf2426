// Cost of one generation, on bounded and on wrapped edges, of one full redraw of the 64 x 64 board, of
// the main board's frame repainted where it changed, and of recording a step in the board's history.
//   cmake --build --preset release --target bench && build/release/bench/bench_engine

#include "Bitmap.h"
#include "BoardFrame.h"
#include "BoardHistory.h"
#include "LifeSimulation.h"
#include "QtCanvas.h"
#include "Random.h"
#include "ReferenceDrawing.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// A one-third random soup with random colours, from a fixed seed.
void Soup(CLifeSimulation& engine, unsigned seed)
{
    platform::RandSeed(seed);
    engine.Reset();
    for (int row = 1; row <= engine.GetHeight(); ++row)
        for (int column = 1; column <= engine.GetWidth(); ++column)
            if (platform::Random(3) == 0)
                engine.SetCell(column, row, CellEdit::Live);
}

int Population(const CLifeSimulation& engine)
{
    const LSArray_t board = engine.GetBoard();
    int live = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
        live += board[i] != 0;
    return live;
}

// Steps the engine for as long as the benchmark asks. Every `every` steps
// the board is checked and, when `needsSoup` says so, a fresh soup is laid,
// outside the timing. Argument 1 wraps the edges round.
template <class NeedsSoup>
void StepWithSoups(benchmark::State& state, long every, NeedsSoup needsSoup)
{
    CLifeSimulation engine(64, 64);
    engine.SetWrapEdges(state.range(0) != 0);
    unsigned seed = 1;
    Soup(engine, seed);
    long steps = 0;
    for (auto _ : state) {
        engine.NextGeneration();
        if (++steps % every == 0 && needsSoup(engine)) {
            state.PauseTiming();
            Soup(engine, ++seed);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}

// A soup left to run: it settles within a few hundred generations, so this
// is mostly the cost of a settled board, as in a long simulation. It is
// re-seeded only when it has died down.
void BM_NextGeneration(benchmark::State& state)
{
    StepWithSoups(state, 512, [](const CLifeSimulation& engine) { return Population(engine) < 200; });
}
BENCHMARK(BM_NextGeneration)->ArgName("wrap")->Arg(0)->Arg(1);

// A busy board: a fresh soup every 16 generations, so that nearly every row
// changes at every step and the step computes the whole board.
void BM_NextGenerationBusy(benchmark::State& state)
{
    StepWithSoups(state, 16, [](const CLifeSimulation&) { return true; });
}
BENCHMARK(BM_NextGenerationBusy)->ArgName("wrap")->Arg(0)->Arg(1);

void BM_DrawBoard(benchmark::State& state)
{
    CLifeSimulation engine(64, 64);
    Soup(engine, 1);
    for (int i = 0; i < 20; ++i)
        engine.NextGeneration();
    QImage image(512, 512, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::QtCanvas canvas(painter, image.rect());
    const auto mode = static_cast<DisplayMode>(state.range(0));
    for (auto _ : state) {
        DrawBoard(canvas, engine.GetBoard(), 64, 64, mode);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawBoard)->Arg(0)->Arg(1);

// A frame of a soup that is stepped on, in colour, repainted as the window
// does it: the parts that changed. Argument 0: a
// busy board, a fresh soup every 16 generations; 1: a soup left to settle.
void BM_FrameRepaint(benchmark::State& state)
{
    const bool settle = state.range(0) == 1;
    CLifeSimulation engine(64, 64);
    unsigned seed = 1;
    Soup(engine, seed);
    QImage image(512, 512, QImage::Format_RGB32);
    BoardFrame frame(64, 64);
    frame.Show(engine.GetBoard(), DisplayMode::Colour, {});
    QPainter painter(&image);
    long steps = 0;
    for (auto _ : state) {
        engine.NextGeneration();
        if (++steps % 16 == 0 && (!settle || Population(engine) < 200)) {
            state.PauseTiming();
            Soup(engine, ++seed);
            state.ResumeTiming();
        }
        for (const platform::TRect& part : frame.Show(engine.GetBoard(), DisplayMode::Colour, {})) {
            platform::QtCanvas canvas(painter,
                                      QRect(part.Left, part.Top, part.Right - part.Left, part.Bottom - part.Top));
            frame.Paint(canvas);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FrameRepaint)->Arg(0)->Arg(1);

// The page faults of this process so far.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Recording a step, as a run does before each generation, of busy boards:
// sixteen soups at different ages taken in turn. The history is made afresh
// (outside the timing) each time it would reach its bound, so every record
// stores a new state in fresh memory, as in a run's first thousand
// generations. faults_per_step: the page faults that costs.
void BM_HistoryRecordStep(benchmark::State& state)
{
    std::vector<std::unique_ptr<CLifeSimulation>> boards;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        auto engine = std::make_unique<CLifeSimulation>(64, 64);
        Soup(*engine, seed);
        for (unsigned g = 0; g < seed; ++g)
            engine->NextGeneration();
        boards.push_back(std::move(engine));
    }
    auto history = std::make_unique<BoardHistory>();
    std::size_t recorded = 0;
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        history->RecordStep(*boards[recorded % boards.size()]);
        if (++recorded % BoardHistory::DefaultGenerations == 0) {
            state.PauseTiming();
            history.reset();
            // Freed pages go back to the system, so the next history touches
            // fresh memory, as the program's heap does while it grows.
            malloc_trim(0);
            history = std::make_unique<BoardHistory>();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["faults_per_step"] =
        benchmark::Counter(static_cast<double>(MinorFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HistoryRecordStep);

} // namespace

BENCHMARK_MAIN();
