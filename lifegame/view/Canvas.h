#pragma once
// The drawing surface of a paint area, as a board's frame (its pixels, the
// sprite, the cursor's outline) and the tests' reference drawing see it:
// only what they call. Kept free of any toolkit so that both can be tested
// and measured on their own; QtCanvas draws it with QPainter.

#include <cstdint>
#include <vector>

namespace platform {

// A colour as 0x00BBGGRR: blue in the high byte of the three, red in the low one.
using TColor = std::uint32_t;

constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clBlack = 0x00000000;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clGreen = 0x00008000;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clYellow = 0x0000FFFF;

constexpr int RedOf(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

// Left and top are inside the rectangle, right and bottom just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class Bitmap;

// A picture held as plain pixels, row after row from the top, each pixel
// 0xFFRRGGBB: one a toolkit-free drawing can write itself and a canvas
// copies with DrawPixels.
struct PixelPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

constexpr std::uint32_t PixelOf(TColor c)
{
    return 0xFF000000u | static_cast<std::uint32_t>(RedOf(c)) << 16 | static_cast<std::uint32_t>(GreenOf(c)) << 8 |
           static_cast<std::uint32_t>(BlueOf(c));
}

class Canvas {
public:
    virtual ~Canvas() = default;

    // The colour FillRect fills with.
    virtual void SetBrushColor(TColor color) = 0;
    // The part of the paint area that may be drawn now: the whole area
    // outside a paint event, the area to repaint inside one.
    virtual TRect ClipRect() const = 0;
    // Fills left <= x < right, top <= y < bottom with the brush.
    virtual void FillRect(const TRect& rect) = 0;

    // Draws the picture at its own size, its top-left corner at (x, y), opaquely.
    virtual void Draw(int x, int y, const Bitmap& picture) = 0;
    // Stretches the picture into the rectangle; left > right mirrors it left
    // to right and top > bottom mirrors it top to bottom.
    virtual void StretchDraw(const TRect& rect, const Bitmap& picture) = 0;
    // Draws the pixels at their own size, their top-left corner at (x, y).
    virtual void DrawPixels(int x, int y, const PixelPicture& picture) = 0;
};

} // namespace platform
