#pragma once
// Small helpers for writing engine tests: put cells on a board and read them back.

#include "LifeSimulation.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

struct Cell {
    int Column;
    int Row;
    int Value;
    bool operator==(const Cell&) const = default;
};

inline void Put(CLifeSimulation& engine, std::initializer_list<Cell> cells)
{
    LSArray_t board = engine.GetBoard();
    for (const Cell& c : cells)
        board[static_cast<std::size_t>(engine.CellIndex(c.Column, c.Row))] = static_cast<std::uint8_t>(c.Value);
}

// Every live cell of the board, border included, row by row.
inline std::vector<Cell> LiveCells(const CLifeSimulation& engine)
{
    std::vector<Cell> live;
    for (int row = 0; row <= engine.GetHeight() + 1; ++row)
        for (int column = 0; column <= engine.GetWidth() + 1; ++column)
            if (int v = engine.CellAt(column, row))
                live.push_back({column, row, v});
    return live;
}
