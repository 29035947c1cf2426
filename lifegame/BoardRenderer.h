#pragma once
// The board renderer: draws a board as a grid of 8 x 8 pixel cells onto a
// canvas, in the palette of a display mode. The main window draws its board
// with it, the shape tool its preview.

#include <cstdint>

class LSArray_t;
namespace platform { class Canvas; }

// Display modes of DrawBoard.
enum : std::int32_t { DisplayBlackWhite = 0, DisplayColour = 1, DisplaySprite = 2 };

// Draws the board as a grid of 8 x 8 pixel cells in the palette of the mode:
// 1 colour, 2 sprite, any other black and white.
void DrawBoard(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width,
               std::int32_t height, std::int32_t mode);
