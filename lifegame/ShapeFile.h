#pragma once
// The shape file reader: reading a shape file into the shape tool's
// preview, centred.
//
// A shape file is 8-bit text: a header of two whole numbers, the width W and
// the height H, then one line a row, where an asterisk is a live cell and any
// other character a dead one.

#include "ShapePreview.h"

#include <string>

// Reads the shape file at path into the preview, centred in its interior,
// each live cell with a random colour from 1 to 4.
//
// The preview and the four shape numbers are cleared first (the preview is
// sized to fit PreviewWidth and PreviewHeight if it is not yet). A shape too
// large to centre (W or H of 52 or more) leaves the preview empty without an
// error; one of 49 to 51 is cut to the interior. Only the header and the rows
// that can show are read, so a huge file costs no memory.
//
// Throws platform::FileOpenError when the file cannot be opened, and
// platform::InOutError when it cannot be read or a header number is invalid;
// the preview is then empty.
void LoadShapeFile(ShapePreview& state, const std::string& path);
