#include "Board.h"
#include "BoardFill.h"
#include "LifeSimulation.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

TEST(Engine, CreateGivesAnEmptyBoardWithConwaysRules)
{
    CLifeSimulation engine(64, 64);
    EXPECT_EQ(engine.GetWidth(), 64);
    EXPECT_EQ(engine.GetHeight(), 64);
    EXPECT_EQ(engine.GetGeneration(), 0);
    EXPECT_EQ(engine.GetBirths(), 0);
    EXPECT_EQ(engine.GetDeaths(), 0);
    EXPECT_EQ(engine.GetSurviveRule(), "23");
    EXPECT_EQ(engine.GetBirthRule(), "3");
    ASSERT_EQ(engine.GetBoard().size(), 66u * 66u);
    EXPECT_TRUE(LiveCells(engine).empty());
}

TEST(Engine, CellIndexIsRowMajorWithABorder)
{
    CLifeSimulation engine(64, 64);
    const struct {
        int column, row, index;
    } cases[] = {
        {0, 0, 0}, {1, 1, 67}, {64, 64, 4288}, {65, 65, 4355}, {1, 0, 1}, {0, 1, 66},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine.CellIndex(c.column, c.row), c.index) << c.column << "," << c.row;
}

TEST(Engine, CellAtReadsTheByteAtTheCellsIndex)
{
    CLifeSimulation engine(64, 64);
    // Border and interior cells, each given its own value through the board.
    const struct {
        int column, row;
        std::uint8_t value;
    } cells[] = {
        {0, 0, 1}, {1, 1, 2}, {64, 64, 3}, {65, 65, 4}, {1, 0, 1}, {0, 1, 2}, {64, 1, 3}, {1, 64, 4},
    };
    LSArray_t board = engine.GetBoard();
    for (const auto& c : cells)
        board[static_cast<std::size_t>(engine.CellIndex(c.column, c.row))] = c.value;
    for (const auto& c : cells)
        EXPECT_EQ(engine.CellAt(c.column, c.row), c.value) << c.column << "," << c.row;
    EXPECT_EQ(engine.CellAt(2, 1), 0);

    // Outside the storage a cell reads as dead.
    for (auto [column, row] : {std::pair{-1, 0}, {0, -1}, {66, 65}, {0, 66}, {-1000000, 3}, {3, 1000000}})
        EXPECT_EQ(engine.CellAt(column, row), 0) << column << "," << row;
}

TEST(Engine, RuleTextsAreReadUpToTheFirstNonDigitAndAtMostEightCharacters)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"23", "23"},
        {"123456789", "12345678"},
        {"012345678", "01234567"},
        {"3a6", "3"},
        {"a6", ""},
        {"9", ""},
        {" 3", ""},
        {"", ""},
        {"3 6", "3"},
        {"3323", "3323"},
        {"-", ""},
        {"8", "8"},
        {"\xB3"
         "3",
         ""},
    };
    CLifeSimulation engine(8, 8);
    for (const auto& c : cases) {
        engine.SetSurviveRule(c.in);
        engine.SetBirthRule(c.in);
        EXPECT_EQ(engine.GetSurviveRule(), c.out) << "survival rule from '" << c.in << "'";
        EXPECT_EQ(engine.GetBirthRule(), c.out) << "birth rule from '" << c.in << "'";
    }
}

TEST(Engine, ResetRestoresConwaysRulesAndClearsInPlace)
{
    CLifeSimulation engine(64, 64);
    engine.SetSurviveRule("1357");
    engine.SetBirthRule("");
    Put(engine, {{5, 5, 3}, {6, 5, 1}, {7, 5, 2}});
    engine.NextGeneration();
    const LSArray_t before = engine.GetBoard();
    Put(engine, {{10, 10, 4}});

    engine.Reset();

    EXPECT_EQ(engine.GetSurviveRule(), "23");
    EXPECT_EQ(engine.GetBirthRule(), "3");
    EXPECT_EQ(engine.GetGeneration(), 0);
    EXPECT_EQ(engine.GetBirths(), 0);
    EXPECT_EQ(engine.GetDeaths(), 0);
    EXPECT_TRUE(before.SharesWith(engine.GetBoard())) << "reset must clear the storage in place";
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(before[i], 0) << "byte " << i;
}

TEST(Engine, SetCellModes)
{
    platform::RandSeed(7);
    CLifeSimulation engine(64, 64);
    auto at = [&](int c, int r) { return static_cast<int>(engine.CellAt(c, r)); };

    engine.SetCell(3, 3, CellEdit::Toggle);
    EXPECT_GE(at(3, 3), 1);
    EXPECT_LE(at(3, 3), 4);
    engine.SetCell(3, 3, CellEdit::Toggle);
    EXPECT_EQ(at(3, 3), 0) << "toggling twice leaves a dead cell dead";

    Put(engine, {{4, 4, 2}});
    engine.SetCell(4, 4, CellEdit::Dead);
    EXPECT_EQ(at(4, 4), 0);
    engine.SetCell(4, 4, CellEdit::Dead);
    EXPECT_EQ(at(4, 4), 0);

    std::set<int> colours;
    for (int i = 0; i < 200; ++i) {
        engine.SetCell(5, 5, CellEdit::Live);
        ASSERT_GE(at(5, 5), 1);
        ASSERT_LE(at(5, 5), 4);
        colours.insert(at(5, 5));
    }
    EXPECT_EQ(colours.size(), 4u) << "mode 0 draws every colour";

    EXPECT_EQ(engine.GetGeneration(), 0);
    EXPECT_EQ(engine.GetBirths(), 0);
    EXPECT_EQ(engine.GetDeaths(), 0);
}

TEST(Engine, AnEngineDrawsItsColoursFromTheGeneratorAsSeeded)
{
    // Making an engine must not seed the generator again: a run seeded
    // with a fixed value repeats, engine and all.
    auto colours = [] {
        CLifeSimulation engine(8, 8);
        std::vector<int> drawn;
        for (int i = 0; i < 32; ++i) {
            engine.SetCell(1 + i % 8, 1 + i / 8, CellEdit::Live);
            drawn.push_back(engine.CellAt(1 + i % 8, 1 + i / 8));
        }
        return drawn;
    };
    platform::RandSeed(11);
    const std::vector<int> first = colours();
    platform::RandSeed(11);
    EXPECT_EQ(colours(), first);
}

// An engine given a generator draws its colours, and the random fill its
// cells, from that one alone: alike seeded, alike drawn, and the program's
// generator untouched.
TEST(Engine, AnEngineGivenAGeneratorDrawsFromItAlone)
{
    auto board = [](std::uint64_t seed) {
        platform::RandomGenerator generator;
        generator.Seed(seed);
        CLifeSimulation engine(16, 16, generator);
        for (int column = 1; column <= 16; ++column)
            engine.SetCell(column, 1, CellEdit::Live);
        FillAtRandom(engine, 50);
        for (int column = 1; column <= 16; ++column)
            engine.SetCell(column, 16, CellEdit::Toggle);
        const LSArray_t cells = engine.GetBoard();
        return std::vector<std::uint8_t>(cells.data(), cells.data() + cells.size());
    };
    platform::RandSeed(5);
    const platform::RandomGenerator program = platform::ProgramRandom();
    const std::vector<std::uint8_t> first = board(3);
    EXPECT_EQ(board(3), first);
    EXPECT_NE(board(4), first);
    platform::RandomGenerator untouched = program;
    EXPECT_EQ(platform::Random(1 << 30), untouched.Draw(1 << 30)) << "the program's generator drew nothing";
}

TEST(Engine, SetCellOutsideTheBoardDoesNothing)
{
    CLifeSimulation engine(4, 4);
    for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {6, 5}, {0, 6}, {1000, 1000}, {-1000000, 3}})
        for (CellEdit mode : {CellEdit::Live, CellEdit::Toggle, CellEdit::Dead})
            engine.SetCell(c, r, mode);
    EXPECT_TRUE(LiveCells(engine).empty());
    engine.SetCell(5, 5, CellEdit::Live); // the last byte of the board is still inside it
    EXPECT_EQ(LiveCells(engine).size(), 1u);
}

TEST(Engine, HandlesShareTheBoardAndAStepLeavesOldHandlesOnTheClearedScratch)
{
    CLifeSimulation engine(64, 64);
    LSArray_t first = engine.GetBoard();
    LSArray_t copy = first; // NOLINT(performance-unnecessary-copy-initialization): the copy is what is tested
    copy[static_cast<std::size_t>(engine.CellIndex(2, 2))] = 3;
    EXPECT_EQ(engine.CellAt(2, 2), 3) << "a write through any handle is seen";

    Put(engine, {{10, 10, 1}, {11, 10, 1}, {12, 10, 1}});
    engine.NextGeneration();
    EXPECT_FALSE(first.SharesWith(engine.GetBoard()));
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], 0) << "old handle reads the cleared scratch storage at " << i;

    engine.NextGeneration();
    EXPECT_TRUE(first.SharesWith(engine.GetBoard())) << "the two storages alternate";
}

TEST(BoardHandle, EmptyHandleAndResizing)
{
    LSArray_t none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.size(), 0u);

    LSArray_t board;
    board.SetLength(50 * 50);
    ASSERT_EQ(board.size(), 2500u);
    board[10] = 4;
    LSArray_t shared = board;
    board.SetLength(2500);
    EXPECT_TRUE(board.SharesWith(shared)) << "the same size keeps the storage and its content";
    EXPECT_EQ(board[10], 4);
    board.SetLength(3000);
    EXPECT_FALSE(board.SharesWith(shared));
    EXPECT_EQ(board[10], 4);
    EXPECT_EQ(board[2999], 0);
}

// The engine's boards know their size, through every step's exchange of the
// two storages; a copy has bytes of its own.
TEST(BoardHandle, BoardsKnowTheirSize)
{
    CLifeSimulation engine(64, 48);
    for (int step = 0; step < 2; ++step) {
        const LSArray_t board = engine.GetBoard();
        EXPECT_EQ(board.Width(), 64);
        EXPECT_EQ(board.Height(), 48);
        EXPECT_EQ(board.Index(3, 2), static_cast<std::size_t>(engine.CellIndex(3, 2)));
        EXPECT_TRUE(board.Inside(64, 48));
        EXPECT_FALSE(board.Inside(65, 1));
        EXPECT_FALSE(board.Inside(1, 0));
        engine.NextGeneration();
    }

    LSArray_t board = engine.GetBoard();
    board[board.Index(5, 5)] = 2;
    const LSArray_t copy = board.Copy();
    board[board.Index(5, 5)] = 0;
    EXPECT_EQ(copy[copy.Index(5, 5)], 2);
    EXPECT_EQ(copy.Width(), 64);

    board.SetLength(100);
    EXPECT_EQ(board.Width(), 0) << "a length alone gives no board size";
    board.SetSize(8, 8);
    EXPECT_EQ(board.size(), 100u);
    EXPECT_EQ(board.Height(), 8);
}
