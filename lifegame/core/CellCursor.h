#pragma once
// The board's keyboard cursor: the one cell the keys work on, moved by the
// arrow keys and the edge jumps, never off the board, and how a screen reader
// reads the cell under it.

#include <cstdint>
#include <string>

// Where a key sends the cursor.
enum class CursorMove { Left, Right, Up, Down, FirstColumn, LastColumn, FirstRow, LastRow, FirstCell, LastCell };

class CellCursor {
public:
    // A cursor on a board of width x height cells, at its top-left cell.
    CellCursor(std::int32_t width, std::int32_t height);

    // The cell under the cursor, counted from 1 as the board's interior is.
    std::int32_t Column() const { return column_; }
    std::int32_t Row() const { return row_; }

    // Moves the cursor; a move past an edge stops at it. Returns whether the
    // cursor moved.
    bool Move(CursorMove move);

    // The cell under the cursor, read out, given its value on the board:
    // "wiersz 12, kolumna 30, żywa, kolor 2" or "wiersz 12, kolumna 30,
    // martwa".
    std::string Describe(std::uint8_t value) const;

private:
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t column_ = 1;
    std::int32_t row_ = 1;
};
