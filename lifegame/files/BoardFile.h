#pragma once
// Board files: the whole board with its colours, its rules and whether its
// edges wrap, as an RLE pattern that Golly reads as well; and opening a
// board from such a file, from a plain pattern file or from a text.
//
// What Save writes (one board of 64 x 64 cells):
//
//   #C lifegame board
//   #C colours: 1432...          the colours of the live cells, row by row
//   x = 64, y = 64, rule = B3/S23:P64,64
//   2bo$3bo$b3o!                 the cells, lines of at most 70 characters
//
// The rule carries the engine's digits as they stand, birth after B and
// survival after S; ":P64,64" is a bounded board, ":T64,64" one whose edges
// wrap. Each "#C colours:" line holds at most 64 digits, 1 to 4, one a live
// cell in the order the cells come in the RLE.

#include "LifeSimulation.h"
#include "Pattern.h"

#include <optional>
#include <string>
#include <string_view>

// The text of the engine's board as a board file.
std::string BoardFileText(const CLifeSimulation& engine);

// What a rule of an RLE header sets: the birth and survival digits, and the
// edges when it names a bounded (P) or wrapping (T) board.
struct BoardRules {
    std::string Birth;
    std::string Survive;
    std::optional<bool> WrapEdges;
};

// Reads "B3/S23" (either part first, any letter case) or the older "23/3"
// (survival, then birth), each with an optional ":P..." or ":T..." suffix;
// none for any other rule, or more than eight digits on a side.
std::optional<BoardRules> ParseBoardRule(std::string_view rule);

// A board as a file or a text gave it: the pattern, read for the board's
// size, and its rules where it names them.
struct OpenedBoard {
    Pattern Cells;
    std::optional<BoardRules> Rules;
};

// Reads a board file, or a pattern file from elsewhere: RLE for ".rle",
// plaintext for ".cells" and ".txt", by the content otherwise. Throws
// platform::FileOpenError when the file cannot be opened and
// platform::InOutError, naming the file and the reason, when it is
// malformed, larger than the board or gives a rule this board cannot play.
OpenedBoard ReadBoardFile(const std::string& path, std::int32_t width, std::int32_t height);

// Sets the engine to the opened board: the cells centred (live cells without
// a colour get a random one), the rules and the edges where the board names
// them (the engine's own otherwise), the counters 0.
void SetBoard(CLifeSimulation& engine, const OpenedBoard& board);
