#pragma once
// Shape files and the shape tool's preview board: reading a shape file into
// the preview, centred, and stamping the previewed shape onto a board.
//
// A shape file is 8-bit text: a header of two whole numbers, the width W and
// the height H, then one line a row, where an asterisk is a live cell and any
// other character a dead one.

#include "Catalogue.h"
#include "LifeSimulation.h"

#include <cstdint>
#include <string>
#include <string_view>

// The folder beside a shape catalogue that holds its shape files.
inline constexpr const char* ShapeDirectory = "shapes/";

// The path to read for the shape file that a file-name field of the catalogue
// at cataloguePath (empty: no catalogue) names: the shapes folder beside that
// catalogue first, then "shapes/" by the data-file lookup (working directory,
// then data folders). The field is looked up decoded as its catalogue's
// encoding; when that name is found nowhere but the field's raw bytes are (a
// file copied from an old disk), those. Throws platform::FileOpenError,
// naming the decoded name, when neither is found.
std::string FindShapeFile(const std::string& cataloguePath, std::string_view field,
                          TextEncoding encoding = TextEncoding::Windows1250);

// The shape tool's preview: a board of PreviewWidth x PreviewHeight interior
// cells holding the last shape loaded, and where that shape lies in it.
struct ShapePreview {
    std::int32_t PreviewWidth = 48;
    std::int32_t PreviewHeight = 48;
    // Preview cell of the shape's first column and first row.
    std::int32_t ShapeLeft = 0;
    std::int32_t ShapeTop = 0;
    // W and H as read from the shape file.
    std::int32_t ShapeWidth = 0;
    std::int32_t ShapeHeight = 0;
    // (PreviewWidth + 2) x (PreviewHeight + 2) bytes, laid out like any board.
    LSArray_t Preview;
};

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

// The steps every pattern reader shares with LoadShapeFile.
//
// Clears the preview and the four shape numbers; sizes the preview to fit
// PreviewWidth and PreviewHeight if it is not yet.
void ClearPreview(ShapePreview& state);
// Where the shape's first column (or row) goes so that the shape is
// centred, an odd spare cell going right (or down). Wide enough for any
// int32 size; below 0 means the shape is too large to show.
std::int32_t CentredStart(std::int32_t previewCells, std::int32_t shapeCells);
// Makes preview cell (column, row) live with a random colour from 1 to 4,
// unless it falls outside the interior (a shape of 49 to 51 cells reaches
// into the border or past it).
void SetShapeCell(ShapePreview& state, std::int32_t column, std::int32_t row);

// Stamps the previewed shape onto a board of width x height interior cells so
// that the cell (column, row), counted from 0, gets the shape's middle cell;
// near the left and top edges the shape is moved in, near the right and
// bottom edges it is cut. Only live shape cells are copied, with their
// colours, and only interior board cells are written. An empty board handle
// does nothing.
void StampPreview(const ShapePreview& state, LSArray_t cells, std::int32_t width,
                  std::int32_t height, std::int32_t column, std::int32_t row);
