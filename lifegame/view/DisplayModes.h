#pragma once
// The display modes and the colours each draws a board in. The program
// draws its boards (the main board, the shape tool's preview) through
// BoardFrame, in these colours.

#include "Canvas.h"

#include <cstdint>

// The display modes: the colours a board is drawn in, and whether the sprite
// walks over it. A value outside the three draws black and white.
enum class DisplayMode : std::int32_t { BlackWhite = 0, Colour = 1, Sprite = 2 };

// The colour in which the mode draws a cell of the value: the background for
// a dead cell.
platform::TColor CellColour(DisplayMode mode, std::uint8_t value);
// The colour of the mode's grid lines.
platform::TColor GridColour(DisplayMode mode);
