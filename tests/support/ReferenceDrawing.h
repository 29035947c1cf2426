#pragma once
// The reference drawing of a board: a grid of 8 x 8 pixel cells drawn onto a
// canvas with fills, in the colours of a display mode, straight from the
// cells, with no state kept between calls. The program draws its boards
// through BoardFrame, from the pixels it keeps; the tests hold those pixels
// against this drawing, and bench_engine measures it beside the frame.

#include "Canvas.h"
#include "DisplayModes.h"

#include <cstdint>

class LSArray_t;

// Draws the board as a grid of 8 x 8 pixel cells in the palette of the mode.
// The same as DrawGrid, then DrawCells.
void DrawBoard(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width, std::int32_t height,
               DisplayMode mode);

// The board without its cells: the canvas's clip rectangle in the mode's
// background colour, crossed by the grid lines.
void DrawGrid(platform::Canvas& canvas, std::int32_t width, std::int32_t height, DisplayMode mode);

// The live cells whose squares reach into the canvas's clip rectangle, over
// the grid: a live cell's square covers the grid pixels on its left and upper
// edges. Cells outside the clip rectangle are left out, since nothing of them
// would show.
void DrawCells(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width, std::int32_t height,
               DisplayMode mode);
