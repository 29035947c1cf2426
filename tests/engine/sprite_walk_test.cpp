// The course of the sprite walk and the cells it eats, on the 512 x 512
// pixel board of 64 x 64 cells.

#include "Board.h"
#include "LifeSimulation.h"
#include "SpriteWalk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int AreaPixels = 512;

// Every cell of the rectangle, row by row, as live cells of the given colour.
std::vector<Cell> Block(int firstColumn, int lastColumn, int firstRow, int lastRow, int colour)
{
    std::vector<Cell> cells;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            cells.push_back({column, row, colour});
    return cells;
}

void PutAll(CLifeSimulation& engine, const std::vector<Cell>& cells)
{
    for (const Cell& cell : cells)
        Put(engine, {cell});
}

} // namespace

TEST(SpriteWalk, CourseAndEndDependOnThePictureSize)
{
    const struct {
        int width, height;
        int turnColumn, turnStep; // where and when it first turns, on the right
        int steps;                // the step that ends the walk
        int endX, endY, endStep;
    } cases[] = {
        {32, 32, 62, 31, 930, 0, 60, 2},   {0, 0, 66, 33, 1056, 0, 64, 2}, // an empty picture, left by a failed load
        {33, 32, 60, 30, 900, 0, 60, 2},                                   // one pixel wider turns a step earlier
        {48, 16, 60, 30, 930, 60, 62, -2},                                 // low and wide: ends on a turn at the right
        {16, 600, 0, 0, 1, 2, 0, 2}, // taller than the board: the first step ends it
    };
    for (const auto& c : cases) {
        SpriteWalk walk(AreaPixels, AreaPixels);
        EXPECT_EQ(walk.X(), 0);
        EXPECT_EQ(walk.Y(), 0);
        EXPECT_EQ(walk.Step(), 0) << "before the first walk the sprite faces neither way";
        walk.Start(c.width, c.height);
        EXPECT_EQ(walk.Step(), 2);

        int steps = 0;
        int turnColumn = 0;
        int turnStep = 0;
        bool ended = false;
        while (!ended && steps < 5000) {
            const int before = walk.Step();
            ended = walk.Advance();
            ++steps;
            if (turnStep == 0 && before > 0 && walk.Step() < 0) {
                turnColumn = walk.X();
                turnStep = steps;
                EXPECT_EQ(walk.Y(), 2) << c.width << "x" << c.height;
            }
        }
        const auto size = ::testing::Message() << c.width << "x" << c.height;
        EXPECT_EQ(steps, c.steps) << size;
        EXPECT_EQ(turnColumn, c.turnColumn) << size;
        EXPECT_EQ(turnStep, c.turnStep) << size;
        EXPECT_EQ(walk.X(), c.endX) << size;
        EXPECT_EQ(walk.Y(), c.endY) << size;
        EXPECT_EQ(walk.Step(), c.endStep) << size;

        walk.Start(c.width, c.height);
        EXPECT_EQ(walk.X(), 0) << "a new walk starts at the top-left corner again";
        EXPECT_EQ(walk.Y(), 0);
        EXPECT_EQ(walk.Step(), 2);
    }
}

TEST(SpriteWalk, FirstStepEatsTheFourByFourBlockUnderTheSprite)
{
    CLifeSimulation engine(64, 64);
    PutAll(engine, Block(2, 7, 1, 5, 3));
    SpriteWalk walk(AreaPixels, AreaPixels);
    walk.Start(32, 32);
    ASSERT_FALSE(walk.Advance());
    walk.Eat(engine);

    std::vector<Cell> left; // the ring around columns 3 to 6 of rows 1 to 4
    for (const Cell& cell : Block(2, 7, 1, 5, 3))
        if (cell.Column < 3 || cell.Column > 6 || cell.Row > 4)
            left.push_back(cell);
    EXPECT_EQ(LiveCells(engine), left);
    EXPECT_EQ(engine.GetBirths(), 0);
    EXPECT_EQ(engine.GetDeaths(), 0);
}

TEST(SpriteWalk, WholeWalkOnAFullBoardLeavesOnlyWhatItPassesBy)
{
    // The first pass starts two columns in, and the first pass back turns
    // down at column 0 before it eats there, so columns 1 and 2 of rows 1 to
    // 4 stay. Passes overlap by two rows and cover the rest, except where the
    // walk ends before its last pass.
    const struct {
        int width, height;
        std::vector<Cell> left;
    } cases[] = {
        {32, 32,
         [] {
             std::vector<Cell> cells = Block(1, 2, 1, 4, 1);
             for (const Cell& cell : Block(5, 64, 63, 64, 1))
                 cells.push_back(cell);
             return cells;
         }()},
        {0, 0, Block(1, 2, 1, 4, 1)},
    };
    for (const auto& c : cases) {
        CLifeSimulation engine(64, 64);
        PutAll(engine, Block(1, 64, 1, 64, 1));
        SpriteWalk walk(AreaPixels, AreaPixels);
        walk.Start(c.width, c.height);
        bool ended = false;
        for (int steps = 0; !ended && steps < 5000; ++steps) {
            ended = walk.Advance();
            walk.Eat(engine);
        }
        ASSERT_TRUE(ended);
        // LiveCells takes in the border too: the sprite hangs over it at the
        // right edge and, with an empty picture, at the bottom.
        EXPECT_EQ(LiveCells(engine), c.left) << c.width << "x" << c.height;
    }
}
