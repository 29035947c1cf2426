#pragma once
// Board files: the whole board with its colours, its rules and whether its
// edges wrap, as an RLE pattern that Golly reads as well, or as plaintext;
// and opening a board from such a file, from a pattern file of any format
// PatternFile.h reads, or from a text.
//
// What Save writes as RLE (one board of 64 x 64 cells):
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
//
// As plaintext, every row of the board, . dead and O live, after a comment:
// no colours, rules or edges.

#include "LifeSimulation.h"
#include "OpenedBoard.h"
#include "Pattern.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of the engine's board as a board file.
std::string BoardFileText(const CLifeSimulation& engine);
// The engine's board as plaintext, every row whole, so that it opens to the
// same cells where they were.
std::string PlaintextBoardText(const CLifeSimulation& engine);

enum class BoardFileFormat { Rle, Plaintext };

// Where Save writes a board given a name, and in which format: ".rle" RLE,
// ".cells" and ".txt" plaintext (a ".txt" opens as plaintext as well), each
// in any letter case; any other name gets ".rle" and RLE, also a name of a
// format this program reads but does not write (".lif", ".mc", ".gz").
struct BoardSaveTarget {
    std::string Path;
    BoardFileFormat Format = BoardFileFormat::Rle;
};
BoardSaveTarget BoardSaveTargetFor(const std::string& path);

// The kinds of pattern file Open reads, each with its file-name patterns
// ("*.rle", "*.rle.gz"), for the file dialogs and the desktop.
struct PatternFileKind {
    std::string Name;
    std::vector<std::string> Globs;
};
const std::vector<PatternFileKind>& PatternFileKinds();
// The Open dialog's filter: "Wszystkie wzory (...)", then each kind, then
// "Wszystkie pliki (*)", separated by ";;".
std::string PatternOpenFilter();
// The Save dialog's filter: the two formats Save writes, then every file.
std::string PatternSaveFilter();

// Reads "B3/S23" (either part first, any letter case) or the older "23/3"
// (survival, then birth), each with an optional ":P" or ":T" suffix and the
// grid's width and height (":T48,48"; ":T48" is 48 x 48); none for any other
// rule, or more than eight digits on a side.
std::optional<BoardRules> ParseBoardRule(std::string_view rule);

// Reads a board file, or a pattern file from elsewhere, of any format
// ReadAnyPatternFile reads. Throws platform::FileOpenError when the file
// cannot be opened and platform::InOutError, naming the file and the
// reason, when it is malformed, of a format or a rule this board cannot
// take (a multi-state rule, a grid other than a plane or a torus) or larger
// than the board. A grid of another size than the board's opens on the
// board with a notice.
OpenedBoard ReadBoardFile(const std::string& path, std::int32_t width, std::int32_t height);

// Reads a pattern pasted as a text (the clipboard's), of any format
// ReadPatternText reads, for a board of width x height cells: the
// pattern with its box, as Open would place it. Throws platform::Error, its
// message starting "Schowek nie zawiera wzoru", when the text is malformed,
// when the pattern is larger than the board or when it has no live cell.
Pattern ReadPastedPattern(const std::string& text, std::int32_t width, std::int32_t height);
