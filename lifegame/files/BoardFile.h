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
#include "OpenedBoard.h"
#include "Pattern.h"

#include <optional>
#include <string>
#include <string_view>

// The text of the engine's board as a board file.
std::string BoardFileText(const CLifeSimulation& engine);

// Reads "B3/S23" (either part first, any letter case) or the older "23/3"
// (survival, then birth), each with an optional ":P..." or ":T..." suffix;
// none for any other rule, or more than eight digits on a side.
std::optional<BoardRules> ParseBoardRule(std::string_view rule);

// Reads a board file, or a pattern file from elsewhere: RLE for ".rle",
// plaintext for ".cells" and ".txt", by the content otherwise. Throws
// platform::FileOpenError when the file cannot be opened and
// platform::InOutError, naming the file and the reason, when it is
// malformed, larger than the board or gives a rule this board cannot play.
OpenedBoard ReadBoardFile(const std::string& path, std::int32_t width, std::int32_t height);

// Reads a pattern pasted as a text (the clipboard's), RLE or plaintext, for a
// board of width x height cells, cut down to the box of its live cells.
// Throws platform::Error, its message starting "Schowek nie zawiera wzoru",
// when the text is malformed, when the pattern is larger than the board or
// when it has no live cell.
Pattern ReadPastedPattern(const std::string& text, std::int32_t width, std::int32_t height);
