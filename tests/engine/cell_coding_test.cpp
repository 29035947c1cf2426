// The compact form of the cells the board's history keeps: every board comes
// back exactly, in the bytes the code promises, and a state falls back to
// the raw bytes when the code cannot do better.

#include "BoardFill.h"
#include "BoardHistory.h"
#include "CellCoding.h"
#include "LifeSimulation.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// The main board's cells, border included.
constexpr std::size_t BoardCells = 66 * 66;

using Cells = std::vector<std::uint8_t>;

Cells WithLive(const std::vector<std::pair<std::size_t, std::uint8_t>>& live)
{
    Cells cells(BoardCells, 0);
    for (const auto& [at, value] : live)
        cells[at] = value;
    return cells;
}

Cells Soup()
{
    CLifeSimulation engine(64, 64);
    platform::RandSeed(11);
    FillAtRandom(engine, 35);
    const LSArray_t board = engine.GetBoard();
    return Cells(board.data(), board.data() + board.size());
}

std::vector<std::uint8_t> Encoded(const Cells& cells)
{
    std::vector<std::uint8_t> code(cells.size(), 0xAA);
    code.resize(EncodeCells(cells, code).value());
    return code;
}

// Copies the cells into the engine's board as they are.
void SetBoard(CLifeSimulation& engine, const Cells& cells)
{
    const LSArray_t board = engine.GetBoard();
    ASSERT_EQ(board.size(), cells.size());
    std::copy(cells.begin(), cells.end(), board.data());
}

Cells BoardOf(const CLifeSimulation& engine)
{
    const LSArray_t board = engine.GetBoard();
    return Cells(board.data(), board.data() + board.size());
}

} // namespace

TEST(CellCoding, EveryBoardComesBackInTheBytesTheCodePromises)
{
    struct Case {
        std::string name;
        Cells cells;
        std::size_t bytes; // of the coded form
    };
    std::vector<Case> cases = {
        {"empty", Cells(BoardCells, 0), 0},
        {"one cell first", WithLive({{0, 3}}), 1},
        // 4355 dead cells before it: 140 bytes of 31, then 15 and the cell.
        {"one cell last", WithLive({{BoardCells - 1, 2}}), 141},
        {"31 dead between", WithLive({{0, 1}, {32, 7}}), 2},
        {"32 dead between", WithLive({{0, 1}, {33, 7}}), 3},
        {"62 dead between", WithLive({{0, 1}, {63, 4}}), 3},
        {"63 dead between", WithLive({{0, 1}, {64, 4}}), 4},
        {"31 dead first", WithLive({{31, 5}}), 1},
        {"32 dead first", WithLive({{32, 5}}), 2},
    };
    for (std::uint8_t colour = 1; colour <= 7; ++colour)
        cases.push_back({"full of " + std::to_string(colour), Cells(BoardCells, colour), BoardCells});
    const Cells soup = Soup();
    const auto live = static_cast<std::size_t>(std::count_if(soup.begin(), soup.end(), [](auto v) { return v; }));
    cases.push_back({"soup", soup, 0});

    for (const Case& c : cases) {
        const std::vector<std::uint8_t> code = Encoded(c.cells);
        if (c.name == "soup") {
            // About one byte a live cell: the runs between them are short.
            EXPECT_GE(code.size(), live) << c.name;
            EXPECT_LE(code.size(), live + live / 20) << c.name;
        } else {
            EXPECT_EQ(code.size(), c.bytes) << c.name;
        }
        // Decoded over cells that hold anything: every one is set.
        Cells back(BoardCells, 0xAA);
        DecodeCells(code, back);
        EXPECT_EQ(back, c.cells) << c.name;
    }
}

TEST(CellCoding, DecodingNeverWritesPastTheCellsItIsGiven)
{
    const Cells soup = Soup();
    const std::vector<std::uint8_t> code = Encoded(soup);
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{100}, BoardCells - 1}) {
        Cells buffer(size + 16, 0xAA);
        DecodeCells(code, std::span(buffer).first(size));
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size), soup.begin()))
            << size;
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(size), buffer.end(), [](auto v) {
            return v == 0xAA;
        })) << size;
    }
}

TEST(CellCoding, ACellAboveSevenCannotBeCoded)
{
    for (const std::uint8_t value : {8, 9, 0x80, 0xFF}) {
        Cells code(BoardCells);
        EXPECT_FALSE(EncodeCells(WithLive({{0, 1}, {200, value}}), code).has_value()) << int{value};
    }
}

TEST(BoardStateCells, EachBoardComesBackCodedOrRawAndNeverLarger)
{
    struct Case {
        const char* name;
        Cells cells;
        bool raw;
    };
    Cells overSeven = Soup();
    overSeven[500] = 9;
    // The code never takes more bytes than the cells (a byte stands for at
    // least one cell), and as many only when every cell is alive.
    Cells allButLast(BoardCells, 1);
    allButLast.back() = 0;
    const std::vector<Case> cases = {
        {"empty", Cells(BoardCells, 0), false},
        {"soup", Soup(), false},
        {"one cell last", WithLive({{BoardCells - 1, 4}}), false},
        {"full board: coded no smaller", Cells(BoardCells, 2), true},
        {"a cell above 7", overSeven, true},
        {"all alive but the last", allButLast, false},
    };
    for (const Case& c : cases) {
        CLifeSimulation engine(64, 64);
        SetBoard(engine, c.cells);
        engine.SetCounters(12, 34, 56);
        BoardState state;
        state.Capture(engine);
        EXPECT_EQ(state.RawCells, c.raw) << c.name;
        EXPECT_LE(state.Bytes(), sizeof(BoardState) + BoardCells) << c.name;

        CLifeSimulation other(64, 64);
        SetBoard(other, Cells(BoardCells, 0xAA));
        state.Restore(other);
        EXPECT_EQ(BoardOf(other), c.cells) << c.name;
        EXPECT_EQ(other.GetGeneration(), 12) << c.name;
        BoardState again;
        again.Capture(other);
        EXPECT_EQ(again, state) << c.name;
    }
}

TEST(BoardStateCells, TheSameCellsOnBoardsOfOtherSizesAreOtherStates)
{
    CLifeSimulation small(32, 32);
    CLifeSimulation large(64, 64);
    BoardState a;
    BoardState b;
    a.Capture(small);
    b.Capture(large);
    EXPECT_NE(a, b) << "both empty, but not the same board";
}

TEST(BoardStateCells, RestoredIntoABoardOfAnotherSizeOnlyTheCellsBothHaveAreSet)
{
    CLifeSimulation engine(64, 64);
    platform::RandSeed(3);
    FillAtRandom(engine, 40);
    // A full board is kept raw, a soup coded: both ways stay within the board.
    for (const bool full : {false, true}) {
        if (full)
            SetBoard(engine, Cells(BoardCells, 3));
        const Cells from = BoardOf(engine);
        BoardState state;
        state.Capture(engine);
        ASSERT_EQ(state.RawCells, full);
        for (const int side : {20, 80}) {
            CLifeSimulation other(side, side);
            state.Restore(other);
            const Cells to = BoardOf(other);
            const std::size_t common = std::min(to.size(), from.size());
            EXPECT_TRUE(std::equal(to.begin(), to.begin() + static_cast<std::ptrdiff_t>(common), from.begin()))
                << side << (full ? " full" : " soup");
        }
    }
}

TEST(BoardStateCells, ACaptureKeepsTheStorageItHoldsWhenLargeEnough)
{
    // The history hands the storage of a dropped generation to the next
    // capture: a run past the bound then allocates nothing.
    CLifeSimulation engine(64, 64);
    platform::RandSeed(8);
    FillAtRandom(engine, 50);
    BoardState state;
    state.Capture(engine);
    const std::uint8_t* storage = state.CellCode.data();
    const std::size_t capacity = state.CellCode.capacity();
    for (int g = 0; g < 20; ++g) {
        engine.NextGeneration();
        state.Capture(engine);
        if (state.CellCode.size() <= capacity) {
            EXPECT_EQ(state.CellCode.data(), storage) << g;
            EXPECT_EQ(state.CellCode.capacity(), capacity) << g;
        }
    }
}
