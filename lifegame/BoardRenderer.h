#pragma once
// The palettes of the display modes, and the reference drawing of a board:
// a grid of 8 x 8 pixel cells drawn onto a canvas with fills, in the palette
// of a display mode. The program draws its boards (the main board, the shape
// tool's preview) through BoardFrame, from the pixels it keeps; DrawBoard is
// what the tests hold those pixels against, and bench_engine measures it
// beside the frame. It stays in lifegame_core, beside the palettes it draws
// with, under the same rule as the frame: no toolkit.

#include "Canvas.h"

#include <cstdint>

class LSArray_t;

// The display modes: the palette a board is drawn in. A value outside the
// three draws black and white.
enum class Palette : std::int32_t { BlackWhite = 0, Colour = 1, Sprite = 2 };

// Draws the board as a grid of 8 x 8 pixel cells in the palette of the mode.
// The same as DrawGrid, then DrawCells.
void DrawBoard(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width, std::int32_t height, Palette mode);

// The board without its cells: the canvas's clip rectangle in the mode's
// background colour, crossed by the grid lines.
void DrawGrid(platform::Canvas& canvas, std::int32_t width, std::int32_t height, Palette mode);

// The live cells whose squares reach into the canvas's clip rectangle, over
// the grid: a live cell's square covers the grid pixels on its left and upper
// edges. Cells outside the clip rectangle are left out, since nothing of them
// would show.
void DrawCells(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width, std::int32_t height, Palette mode);

// The colour in which the mode draws a cell of the value: the background for
// a dead cell.
platform::TColor CellColour(Palette mode, std::uint8_t value);
// The colour of the mode's grid lines.
platform::TColor GridColour(Palette mode);
