#pragma once
// A board as a board file, a pattern file or a text gave it (BoardFile.h
// reads them), and setting the engine to it.

#include "LifeSimulation.h"
#include "Pattern.h"

#include <optional>
#include <string>

// What a rule of an RLE header sets: the birth and survival digits, and the
// edges when it names a bounded (P) or wrapping (T) board.
struct BoardRules {
    std::string Birth;
    std::string Survive;
    std::optional<bool> WrapEdges;
};

// A board as a file or a text gave it: the pattern, read for the board's
// size, and its rules where it names them.
struct OpenedBoard {
    Pattern Cells;
    std::optional<BoardRules> Rules;
};

// Sets the engine to the opened board: the cells centred (live cells without
// a colour get a random one), the rules and the edges where the board names
// them (the engine's own otherwise), the counters 0.
void SetBoard(CLifeSimulation& engine, const OpenedBoard& board);
