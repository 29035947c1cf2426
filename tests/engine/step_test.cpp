#include "Board.h"
#include "LifeSimulation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// The eight neighbours of a cell, in the order they are listed.
constexpr int Around[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

int At(const CLifeSimulation& engine, int column, int row) { return engine.CellAt(column, row); }

} // namespace

TEST(Step, ColourChoiceOfANewbornOrSurvivingCell)
{
    const struct {
        std::vector<int> neighbours;
        int colour;
    } cases[] = {
        {{1, 2, 3}, 4},          {{2, 2, 3}, 2},    {{1, 3}, 4}, {{1, 2, 4}, 3}, {{4, 4, 1}, 4}, {{3, 3, 4, 4}, 3},
        {{1, 1, 2, 2, 3, 3}, 1}, {{1, 2, 3, 4}, 1}, {{4}, 3},    {{2}, 4},       {{}, 1},
    };
    for (const auto& c : cases) {
        for (int ownColour : {0, 2}) { // born, and surviving with another colour
            CLifeSimulation engine(16, 16);
            engine.SetBirthRule("01234567");
            engine.SetSurviveRule("01234567");
            Put(engine, {{8, 8, ownColour}});
            for (std::size_t i = 0; i < c.neighbours.size(); ++i)
                Put(engine, {{8 + Around[i][0], 8 + Around[i][1], c.neighbours[i]}});
            engine.NextGeneration();
            EXPECT_EQ(At(engine, 8, 8), c.colour)
                << "neighbours " << ::testing::PrintToString(c.neighbours) << ", own colour " << ownColour;
        }
    }
}

TEST(Step, SmallPatterns)
{
    struct Case {
        const char* Name;
        std::vector<Cell> Before;
        std::vector<Cell> After; // sorted row by row, as LiveCells gives them
        int Births;
        int Deaths;
    };
    const Case cases[] = {
        {"blinker of colour 2 turns upright",
         {{10, 10, 2}, {11, 10, 2}, {12, 10, 2}},
         {{11, 9, 2}, {11, 10, 2}, {11, 11, 2}},
         2,
         2},
        {"four-colour block keeps every colour",
         {{5, 5, 1}, {6, 5, 2}, {5, 6, 3}, {6, 6, 4}},
         {{5, 5, 1}, {6, 5, 2}, {5, 6, 3}, {6, 6, 4}},
         0,
         0},
        {"block of two row colours swaps them",
         {{5, 5, 1}, {6, 5, 1}, {5, 6, 2}, {6, 6, 2}},
         {{5, 5, 2}, {6, 5, 2}, {5, 6, 1}, {6, 6, 1}},
         0,
         0},
        {"block of three 1s and a 2 becomes all 1",
         {{5, 5, 1}, {6, 5, 1}, {5, 6, 1}, {6, 6, 2}},
         {{5, 5, 1}, {6, 5, 1}, {5, 6, 1}, {6, 6, 1}},
         0,
         0},
        {"corner cells are no neighbours across the board", {{1, 1, 1}, {64, 1, 1}, {1, 64, 1}, {64, 64, 1}}, {}, 0, 4},
    };
    for (const Case& c : cases) {
        CLifeSimulation engine(64, 64);
        for (const Cell& cell : c.Before)
            Put(engine, {cell});
        engine.NextGeneration();
        EXPECT_EQ(LiveCells(engine), c.After) << c.Name;
        EXPECT_EQ(engine.GetBirths(), c.Births) << c.Name;
        EXPECT_EQ(engine.GetDeaths(), c.Deaths) << c.Name;
        EXPECT_EQ(engine.GetGeneration(), 1) << c.Name;
    }
}

TEST(Step, EmptySurvivalSetKillsEveryLiveCell)
{
    CLifeSimulation engine(64, 64);
    engine.SetSurviveRule("");
    engine.SetBirthRule("");
    Put(engine, {{5, 5, 1}, {6, 5, 2}, {5, 6, 3}, {6, 6, 4}, {30, 30, 1}});
    engine.NextGeneration();
    EXPECT_TRUE(LiveCells(engine).empty());
    EXPECT_EQ(engine.GetDeaths(), 5);
    EXPECT_EQ(engine.GetBirths(), 0);
}

TEST(Step, BirthOnZeroNeighboursFillsTheInteriorWithColourOne)
{
    CLifeSimulation engine(64, 64);
    engine.SetBirthRule("0");
    engine.NextGeneration();
    const auto live = LiveCells(engine);
    ASSERT_EQ(live.size(), 4096u);
    for (const Cell& c : live) {
        ASSERT_EQ(c.Value, 1);
        ASSERT_TRUE(c.Column >= 1 && c.Column <= 64 && c.Row >= 1 && c.Row <= 64) << "border cell became live";
    }
    EXPECT_EQ(engine.GetBirths(), 4096);
}

TEST(Step, RepeatedCountInARuleActsOnce)
{
    auto run = [](const char* birth) {
        CLifeSimulation engine(64, 64);
        engine.SetBirthRule(birth);
        Put(engine, {{10, 10, 2}, {11, 10, 1}, {12, 10, 3}, {11, 11, 4}, {20, 20, 1}, {21, 21, 1}, {20, 21, 2}});
        for (int i = 0; i < 5; ++i)
            engine.NextGeneration();
        return std::tuple{LiveCells(engine), engine.GetBirths(), engine.GetDeaths()};
    };
    EXPECT_EQ(run("33"), run("3"));
}

TEST(Step, EmptyBoardStaysEmptyAndCountsGenerations)
{
    CLifeSimulation engine(64, 64);
    for (int i = 0; i < 3; ++i)
        engine.NextGeneration();
    EXPECT_TRUE(LiveCells(engine).empty());
    EXPECT_EQ(engine.GetGeneration(), 3);
    EXPECT_EQ(engine.GetBirths(), 0);
    EXPECT_EQ(engine.GetDeaths(), 0);
}

TEST(Step, LiveBorderCellCountsAsNeighbourOnceAndDiesUncounted)
{
    CLifeSimulation engine(64, 64);
    // Two interior cells beside a live border cell: the cell between them has
    // three live neighbours only if the border cell counts.
    Put(engine, {{0, 10, 1}, {1, 9, 1}, {1, 11, 1}});
    engine.NextGeneration();
    EXPECT_EQ(LiveCells(engine), (std::vector<Cell>{{1, 10, 1}}))
        << "cell (1,10) is born of three neighbours of colour 1";
    EXPECT_EQ(engine.GetBirths(), 1);
    EXPECT_EQ(engine.GetDeaths(), 2) << "the border cell's disappearance is no death";
}

// Sets the counters directly: a run from zero would take over a million steps
// to reach the wrap of Births and two thousand million for Generation.
struct CLifeSimulationTestAccess {
    static void SetCounters(CLifeSimulation& engine, std::int32_t generation, std::int32_t births, std::int32_t deaths)
    {
        engine.Generation = generation;
        engine.Births = births;
        engine.Deaths = deaths;
    }
};

TEST(Step, CountersWrapAroundPastTheirLargestValue)
{
    // Birth on zero neighbours and no survival: the whole interior is born
    // on one step and dies on the next, 4096 cells each time.
    CLifeSimulation engine(64, 64);
    engine.SetBirthRule("0");
    engine.SetSurviveRule("");
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    CLifeSimulationTestAccess::SetCounters(engine, Max - 1, Max - 100, Max - 100);

    const struct {
        std::int32_t generation, births, deaths;
    } after[] = {
        {Max, Min + 3995, Max - 100},             // 4096 births cross the top
        {Min, Min + 3995, Min + 3995},            // so do 4096 deaths; one more generation wraps
        {Min + 1, Min + 3995 + 4096, Min + 3995}, // and the counters go on counting up
        {Min + 2, Min + 3995 + 4096, Min + 3995 + 4096},
    };
    for (std::size_t step = 0; step < std::size(after); ++step) {
        engine.NextGeneration();
        EXPECT_EQ(engine.GetGeneration(), after[step].generation) << "after step " << step + 1;
        EXPECT_EQ(engine.GetBirths(), after[step].births) << "after step " << step + 1;
        EXPECT_EQ(engine.GetDeaths(), after[step].deaths) << "after step " << step + 1;
    }
}

TEST(Step, AGliderOnATorusCrossesTheCornerAndComesBack)
{
    // A glider moves one cell down and one right every four generations. Set
    // off in the bottom-right corner it crosses both edges at once; on a
    // torus of W x H it is back where it started, whole, after four times
    // the least common multiple of W and H generations. 65 columns take the
    // cell-by-cell step.
    const struct {
        int width, height, generations;
    } boards[] = {{64, 64, 4 * 64}, {65, 40, 4 * 520}, {10, 10, 4 * 10}};
    for (const auto& b : boards) {
        CLifeSimulation engine(b.width, b.height);
        engine.SetWrapEdges(true);
        const int c = b.width - 1;
        const int r = b.height - 1;
        Put(engine, {{c, r - 1, 1}, {c + 1, r, 1}, {c - 1, r + 1, 1}, {c, r + 1, 1}, {c + 1, r + 1, 1}});
        const std::vector<Cell> start = LiveCells(engine);
        for (int g = 1; g <= b.generations; ++g) {
            engine.NextGeneration();
            ASSERT_EQ(LiveCells(engine).size(), 5u) << b.width << "x" << b.height << ", generation " << g;
        }
        EXPECT_EQ(LiveCells(engine), start) << b.width << "x" << b.height;
        EXPECT_EQ(engine.GetBirths(), engine.GetDeaths());
    }
}
