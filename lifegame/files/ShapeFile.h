#pragma once
// The shape file reader: reading a shape file into a pattern.
//
// A shape file is 8-bit text: a header of two whole numbers, the width W and
// the height H, then one line a row, where an asterisk is a live cell and any
// other character a dead one.

#include "Pattern.h"

#include <string>

// Reads the shape file at path; its live cells have no colour of their own.
// Load shapes into the preview with LoadPattern (ShapeLoader.h).
//
// A shape too large to centre in the frame (for the 48-cell preview, W or H
// of 52 or more) gives its size and no cells, without an error. Only the
// header and the rows that can show in the frame are read, so a huge file
// costs no memory.
//
// Throws platform::FileOpenError when the file cannot be opened, and
// platform::InOutError when it cannot be read or a header number is invalid.
Pattern ReadShapeFile(const std::string& path, const PatternArea& frame);
