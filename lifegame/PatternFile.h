#pragma once
// Pattern files as Life players exchange them, read into the shape tool's
// preview exactly like a shape file (ShapeFile.h): centred, each live cell
// with a random colour, a shape of 49 to 51 cells cut to the interior and
// one of 52 or more left out without an error.
//
// RLE (".rle"): lines starting with # are comments; then the header line
// "x = W, y = H", whose rest after a further comma (such as ", rule = B3/S23")
// is ignored, since the rules dialog sets the rules; then runs of b (dead),
// o (live) and $ (end of row), each with an optional count before it, up to
// the closing !. Blanks and line breaks between the runs do not count.
//
// Plaintext (".cells"): lines starting with ! are comments; every other line
// is a row, top row first, of . (dead) and O (live). The pattern is as wide
// as its longest row and as high as its last row that is not empty.
//
// A malformed file raises platform::InOutError naming the file, the line and
// what is wrong; the preview may then hold part of the pattern. A file is
// read only as far as the part that can show in the preview.
//
// Both readers read into a cleared preview: load patterns with LoadPattern
// (ShapeLoader.h), which clears the preview before and after a failure.

#include "ShapePreview.h"

#include <string>

void LoadRleFile(ShapePreview& state, const std::string& path);
void LoadPlaintextFile(ShapePreview& state, const std::string& path);
