// The step, the reset and the cell edits run on every timer tick: they must
// not allocate. Counts every allocation the test binary makes.

#include "LifeSimulation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(Allocation, StepResetGetBoardAndSetCellAllocateNothing)
{
    const long atStart = allocations.load();
    CLifeSimulation engine(64, 64);
    ASSERT_GT(allocations.load() - atStart, 0) << "the counter sees the boards being made";
    engine.SetBirthRule("36");
    for (int i = 0; i < 64 * 64; i += 3)
        engine.SetCell(1 + i % 64, 1 + i / 64, CellEdit::Live);

    const long before = allocations.load();
    // What the loop saw, checked after it: a board handle that came back
    // empty, and an edit that did not take.
    int emptyBoards = 0;
    int editsLost = 0;
    for (int i = 0; i < 1000; ++i) {
        engine.NextGeneration();
        // Sharing the board and reading a cell allocate nothing either.
        const LSArray_t board = engine.GetBoard();
        emptyBoards += static_cast<int>(board.empty());
        const int column = 1 + i % 64;
        const int row = 1 + (i * 7) % 64;
        const auto edit = static_cast<CellEdit>(i % 3);
        const bool wasLive = engine.CellAt(column, row) != 0;
        engine.SetCell(column, row, edit);
        const bool live = edit == CellEdit::Live || (edit == CellEdit::Toggle && !wasLive);
        if (live != (engine.CellAt(column, row) != 0))
            ++editsLost;
        // Toggled twice, the cell is the other way round, then as it was.
        for (const bool expected : {!live, live}) {
            engine.SetCell(column, row, CellEdit::Toggle);
            if (expected != (engine.CellAt(column, row) != 0))
                ++editsLost;
        }
        if (i % 250 == 0)
            engine.Reset();
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(emptyBoards, 0);
    EXPECT_EQ(editsLost, 0);
    // The last reset came after step 751; the steps after it count anew.
    EXPECT_EQ(engine.GetGeneration(), 249);
}
