#include "ReferenceDrawing.h"

#include "LifeSimulation.h"

namespace {

// The cells whose squares reach into the clip rectangle, first to last, in
// one axis: the clip's pixels from low to high (excluded) against cells
// 1 to count. Empty (first > last) when none.
struct CellSpan {
    std::int32_t First;
    std::int32_t Last;
};

CellSpan CellsBetween(int low, int high, std::int32_t count)
{
    const std::int32_t first = low <= 0 ? 1 : low / 8 + 1;
    const std::int32_t last = high <= 0 ? 0 : (high - 1) / 8 + 1;
    return {first, last < count ? last : count};
}

} // namespace

void DrawBoard(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width, std::int32_t height,
               DisplayMode mode)
{
    DrawGrid(canvas, width, height, mode);
    DrawCells(canvas, cells, width, height, mode);
}

void DrawGrid(platform::Canvas& canvas, std::int32_t width, std::int32_t height, DisplayMode mode)
{
    canvas.SetBrushColor(CellColour(mode, 0));
    canvas.FillRect(canvas.ClipRect());

    // The grid lines, a pixel wide, on the left and upper edge of every
    // cell, and the closing ones just past the last column and row.
    canvas.SetBrushColor(GridColour(mode));
    for (std::int32_t k = 0; k <= width; ++k)
        canvas.FillRect({8 * k, 0, 8 * k + 1, 8 * height});
    for (std::int32_t k = 0; k <= height; ++k)
        canvas.FillRect({0, 8 * k, 8 * width, 8 * k + 1});
}

void DrawCells(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width, std::int32_t height,
               DisplayMode mode)
{
    const platform::TRect clip = canvas.ClipRect();
    const CellSpan rows = CellsBetween(clip.Top, clip.Bottom, height);
    const CellSpan columns = CellsBetween(clip.Left, clip.Right, width);

    // Live cells never overlap, so the order of their fills does not matter:
    // a run of neighbouring cells of one palette colour in a row is one fill.
    // Each fill costs far more than its pixels, so this is what keeps a busy
    // board cheap; so does setting the brush only when its colour changes.
    const std::int32_t stride = width + 2;
    bool brushSet = false;
    platform::TColor brush = 0;
    for (std::int32_t row = rows.First; row <= rows.Last; ++row) {
        const std::uint8_t* line = cells.data() + row * stride;
        std::int32_t column = columns.First;
        while (column <= columns.Last) {
            const std::uint8_t v = line[column];
            if (v == 0) {
                ++column;
                continue;
            }
            const platform::TColor colour = CellColour(mode, v);
            std::int32_t end = column + 1;
            while (end <= columns.Last && line[end] != 0 && CellColour(mode, line[end]) == colour)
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
