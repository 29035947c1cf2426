// The board's keyboard cursor: each key's move, the stop at every edge, and
// the text a screen reader reads.

#include "CellCursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One table row: Moves are applied in order to a fresh cursor, then its place is compared with
// Column and Row, both counted from 1. LastMoved is the result of the final move alone.
struct Walk {
    const char* What;
    std::vector<CursorMove> Moves;
    int Column, Row;
    bool LastMoved;
};

} // namespace

TEST(CellCursor, MovesByEachKeyAndStopsAtTheEdges)
{
    using enum CursorMove;
    // For example, Right, Right, Down, Left, Up goes from 1,1 through 2,1, 3,1, 3,2 and 2,2 to
    // 2,1.
    const Walk walks[] = {
        {"starts at the top-left cell", {}, 1, 1, false},
        {"one cell right and down", {Right, Down}, 2, 2, true},
        {"left at the left edge", {Left}, 1, 1, false},
        {"up at the top edge", {Up}, 1, 1, false},
        {"back up and left", {Right, Right, Down, Left, Up}, 2, 1, true},
        {"last column", {LastColumn}, 64, 1, true},
        {"right at the right edge", {LastColumn, Right}, 64, 1, false},
        {"last row", {Right, LastRow}, 2, 48, true},
        {"down at the bottom edge", {LastRow, Down}, 1, 48, false},
        {"first column keeps the row", {Down, Down, LastColumn, FirstColumn}, 1, 3, true},
        {"first row keeps the column", {LastRow, Right, Right, FirstRow}, 3, 1, true},
        {"last cell", {LastCell}, 64, 48, true},
        {"first cell", {LastCell, Left, FirstCell}, 1, 1, true},
        {"first cell again", {FirstCell}, 1, 1, false},
    };
    for (const Walk& walk : walks) {
        // The sides differ so that a mix-up of width and height shows in the edge cases.
        CellCursor cursor(64, 48);
        // Stays false for the walk with no moves.
        bool moved = false;
        // Each result overwrites the one before, so LastColumn then Right ends false although the
        // first move succeeded.
        for (CursorMove move : walk.Moves)
            moved = cursor.Move(move);
        EXPECT_EQ(cursor.Column(), walk.Column) << walk.What;
        EXPECT_EQ(cursor.Row(), walk.Row) << walk.What;
        EXPECT_EQ(moved, walk.LastMoved) << walk.What;
    }
}

TEST(CellCursor, DescribesTheCellRowFirstCountedFromOne)
{
    CellCursor cursor(64, 64);
    EXPECT_EQ(cursor.Describe(0), "wiersz 1, kolumna 1, martwa");
    // 29 moves from column 1 reach column 30; the 11 below reach row 12.
    for (int i = 0; i < 29; ++i)
        cursor.Move(CursorMove::Right);
    for (int i = 0; i < 11; ++i)
        cursor.Move(CursorMove::Down);
    // The caller passes the cell's value: at one place, 2 reads as live with its colour and 0 as
    // dead.
    EXPECT_EQ(cursor.Describe(2), "wiersz 12, kolumna 30, żywa, kolor 2");
    EXPECT_EQ(cursor.Describe(0), "wiersz 12, kolumna 30, martwa");
    cursor.Move(CursorMove::LastCell);
    EXPECT_EQ(cursor.Describe(4), "wiersz 64, kolumna 64, żywa, kolor 4");
}
