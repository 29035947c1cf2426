#pragma once
// Pattern files as Life players exchange them, read into a pattern
// (Pattern.h) exactly like a shape file (ShapeFile.h): the live cells with no
// colour of their own, unless the file gives them, and a pattern too large
// to centre in the frame given without its cells and without an error.
//
// RLE (".rle"): lines starting with # are comments; then the header line
// "x = W, y = H", whose rest after a further comma may give the rule
// (", rule = B3/S23"), kept as written; then runs of b or . (dead) and o, A,
// x, y or z (live), and $ (end of row), each with an optional count before
// it, up to the closing !. Blanks and line breaks between the runs do not
// count. The cells start at the header box's top-left corner; the header's
// size is the least the pattern has, and a cell past it makes the pattern
// larger, never lost. A cell in a state above 1 (B to X, or a p to y
// prefix before a letter) belongs to a multi-state rule and is refused.
// Comment lines "#C colours: 1234..." give the colours of the live cells,
// row by row, one digit from 1 to 4 a cell (the board files of
// BoardFile.h); the colours count only when there is one for every live
// cell.
//
// Plaintext (".cells"): lines starting with ! are comments; every other line
// is a row, top row first, of . (dead) and O (live). The pattern is as wide
// as its longest row and as high as its last row that is not empty.
//
// Life 1.05, Life 1.06 and macrocell files (PatternFormats.h) give cells
// anywhere in the plane; their pattern is the box of their live cells.
//
// CR, LF and CR LF all end a line. A malformed file raises
// platform::InOutError naming the file, the line and what is wrong; a file
// of a format or a kind this program does not take, the same naming the
// format.

#include "Pattern.h"

#include <string>
#include <string_view>

Pattern ReadRleFile(const std::string& path, const PatternArea& frame);
Pattern ReadPlaintextFile(const std::string& path, const PatternArea& frame);

enum class PatternFileFormat { Rle, Plaintext, Life105, Life106, Macrocell };

// The format's name as the messages give it after "plik w formacie".
std::string PatternFormatName(PatternFileFormat format);

// A pattern read by the format its content showed.
struct PatternRead {
    Pattern Cells;
    PatternFileFormat Format = PatternFileFormat::Rle;
    // Whether the file was gzip-compressed.
    bool Compressed = false;
};

// Reads a pattern file of any of the formats above, gzip-compressed or not,
// chosen by the content: gzip by its first two bytes (1F 8B), then Life
// 1.05 and 1.06 by their "#Life" first line, macrocell by its "[M2]" one, RLE
// when its first line that is neither empty nor a # comment starts with
// "x"; any other file is RLE when its name ends in ".rle" (and fails as
// one), plaintext otherwise. Gzip data inflates to at most the size of a
// data file (DataFile.h). A Life file of another version, an MCell file and
// a ZIP archive are refused, naming what they are.
PatternRead ReadAnyPatternFile(const std::string& path, const PatternArea& frame);

// Reads a pattern from a text in memory, such as the clipboard's, chosen by
// its content as above (plaintext when nothing else fits). A malformed or
// refused text raises platform::Error, its message starting with name.
Pattern ReadPatternText(std::string_view text, const std::string& name, const PatternArea& frame);
