#pragma once
// Pattern files as Life players exchange them, read into a pattern
// (Pattern.h) exactly like a shape file (ShapeFile.h): the live cells with no
// colour of their own, unless the file gives them, and a pattern too large
// to centre in the frame given without its cells and without an error.
//
// RLE (".rle"): lines starting with # are comments; then the header line
// "x = W, y = H", whose rest after a further comma may give the rule
// (", rule = B3/S23"), kept as written; then runs of b (dead), o (live) and
// $ (end of row), each with an optional count before it, up to the closing
// !. Blanks and line breaks between the runs do not count. Comment lines
// "#C colours: 1234..." give the colours of the live cells, row by row, one
// digit from 1 to 4 a cell (the board files of BoardFile.h); the colours
// count only when there is one for every live cell.
//
// Plaintext (".cells"): lines starting with ! are comments; every other line
// is a row, top row first, of . (dead) and O (live). The pattern is as wide
// as its longest row and as high as its last row that is not empty.
//
// A malformed file raises platform::InOutError naming the file, the line and
// what is wrong. A file is read only as far as the part that can show in the
// frame.

#include "Pattern.h"

#include <string>
#include <string_view>

Pattern ReadRleFile(const std::string& path, const PatternArea& frame);
Pattern ReadPlaintextFile(const std::string& path, const PatternArea& frame);

// Reads a pattern file of either format: RLE when its first line that is
// neither empty nor a # comment starts with "x", plaintext otherwise.
Pattern ReadPatternFile(const std::string& path, const PatternArea& frame);

// Reads a pattern from a text in memory, such as the clipboard's: RLE when
// its first line that is neither empty nor a # comment starts with "x",
// plaintext otherwise. A malformed text raises platform::Error, its message
// starting with name.
Pattern ReadPatternText(std::string_view text, const std::string& name, const PatternArea& frame);
