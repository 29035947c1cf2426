#pragma once
// The shape file reader: reading a shape file into the shape tool's
// preview, centred.
//
// A shape file is 8-bit text: a header of two whole numbers, the width W and
// the height H, then one line a row, where an asterisk is a live cell and any
// other character a dead one.

#include "ShapePreview.h"

#include <string>

// Reads the shape file at path into a cleared preview, centred in its
// interior, each live cell with a random colour from 1 to 4. Load shapes with
// LoadPattern (ShapeLoader.h), which clears the preview before and after a
// failure.
//
// A shape too large to centre (W or H of 52 or more) leaves the preview empty
// without an error; one of 49 to 51 is cut to the interior. Only the header
// and the rows that can show are read, so a huge file costs no memory.
//
// Throws platform::FileOpenError when the file cannot be opened, and
// platform::InOutError when it cannot be read or a header number is invalid;
// the preview may then hold the rows read before the failure.
void LoadShapeFile(ShapePreview& state, const std::string& path);
