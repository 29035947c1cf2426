#pragma once
// A board as a board file, a pattern file or a text gave it (BoardFile.h
// reads them), and setting the engine to it.

#include "LifeSimulation.h"
#include "Pattern.h"

#include <cstdint>
#include <optional>
#include <string>

// The size of the board a rule names (":T48,48"); 0 for a side without
// bound.
struct GridSize {
    std::int64_t Width = 0;
    std::int64_t Height = 0;

    bool operator==(const GridSize&) const = default;
};

// What a rule of an RLE header sets: the birth and survival digits, and the
// edges when it names a bounded (P) or wrapping (T) board, with that board's
// size.
struct BoardRules {
    std::string Birth;
    std::string Survive;
    std::optional<bool> WrapEdges;
    std::optional<GridSize> Grid;
};

// A board as a file or a text gave it: the pattern, read for the board's
// size, and its rules where it names them.
struct OpenedBoard {
    Pattern Cells;
    std::optional<BoardRules> Rules;
    // What the user is to be told once the board is open (a file made for
    // a board of another size), naming the file; empty for nothing.
    std::string Notice;
};

// Sets the engine to the opened board: the cells centred (live cells without
// a colour get a random one), the rules and the edges where the board names
// them (the engine's own otherwise), the counters 0.
void SetBoard(CLifeSimulation& engine, const OpenedBoard& board);
