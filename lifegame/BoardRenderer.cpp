#include "BoardRenderer.h"

#include "Canvas.h"
#include "LifeSimulation.h"

namespace {

struct Palette {
    platform::TColor Background;
    platform::TColor Cell[5];
    platform::TColor Grid;
};

const Palette& PaletteOf(std::int32_t mode)
{
    using namespace platform;
    static const Palette blackWhite{clWhite, {clWhite, clBlack, clBlack, clBlack, clBlack}, clBlack};
    static const Palette colour{clWhite, {clWhite, clBlue, clGreen, clRed, clYellow}, clBlack};
    static const Palette sprite{clBlack, {clBlack, clYellow, clYellow, clYellow, clYellow}, clBlack};
    switch (mode) {
    case DisplayColour: return colour;
    case DisplaySprite: return sprite;
    default: return blackWhite;
    }
}

} // namespace

void DrawBoard(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width,
               std::int32_t height, std::int32_t mode)
{
    const Palette& palette = PaletteOf(mode);

    canvas.SetBrushColor(palette.Background);
    canvas.SetBrushStyle(platform::BrushStyle::Solid);
    canvas.FillRect(canvas.ClipRect());

    canvas.SetPenWidth(1);
    canvas.SetPenStyle(platform::PenStyle::Solid);
    canvas.SetPenColor(palette.Grid);
    for (std::int32_t k = 0; k <= width; ++k) {
        canvas.MoveTo(8 * k, 0);
        canvas.LineTo(8 * k, 8 * height);
    }
    for (std::int32_t k = 0; k <= height; ++k) {
        canvas.MoveTo(0, 8 * k);
        canvas.LineTo(8 * width, 8 * k);
    }

    // Live cells never overlap, so the order of their fills does not matter:
    // a run of neighbouring cells of one palette colour in a row is one fill.
    // Each fill costs far more than its pixels, so this is what keeps a busy
    // board cheap; so does setting the brush only when its colour changes.
    const std::int32_t stride = width + 2;
    bool brushSet = false;
    platform::TColor brush = 0;
    for (std::int32_t row = 1; row <= height; ++row) {
        const std::uint8_t* line = cells.data() + row * stride;
        std::int32_t column = 1;
        while (column <= width) {
            const std::uint8_t v = line[column];
            if (v == 0) {
                ++column;
                continue;
            }
            const platform::TColor colour = palette.Cell[v <= 4 ? v : 1];
            std::int32_t end = column + 1;
            while (end <= width && line[end] != 0 && palette.Cell[line[end] <= 4 ? line[end] : 1] == colour)
                ++end;
            if (!brushSet || brush != colour) {
                canvas.SetBrushColor(colour);
                brush = colour;
                brushSet = true;
            }
            canvas.FillRect({8 * (column - 1), 8 * (row - 1), 8 * (end - 1), 8 * row});
            column = end;
        }
    }
}
