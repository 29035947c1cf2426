#include "ShapePreview.h"

#include <algorithm>

void ClearPreview(ShapePreview& state)
{
    state.Preview.SetSize(state.PreviewWidth, state.PreviewHeight);
    std::fill_n(state.Preview.data(), state.Preview.size(), std::uint8_t{0});
    state.ShapeWidth = state.ShapeHeight = state.ShapeLeft = state.ShapeTop = 0;
}

PatternArea PreviewArea(const ShapePreview& state) { return {state.PreviewWidth, state.PreviewHeight}; }

void ShowInPreview(ShapePreview& state, const Pattern& pattern)
{
    ClearPreview(state);
    const PatternPlace place = PlacePattern(pattern, state.Preview, state.PreviewWidth, state.PreviewHeight);
    state.ShapeWidth = pattern.Width;
    state.ShapeHeight = pattern.Height;
    state.ShapeLeft = place.Left;
    state.ShapeTop = place.Top;
}

namespace {

// The preview cell at (column, row); a position outside the preview board is
// a dead cell.
std::uint8_t PreviewCell(const ShapePreview& state, std::int64_t column, std::int64_t row)
{
    if (column < 0 || column > std::int64_t{state.PreviewWidth} + 1 || row < 0 ||
        row > std::int64_t{state.PreviewHeight} + 1)
        return 0;
    const auto index = static_cast<std::size_t>(column + row * (std::int64_t{state.PreviewWidth} + 2));
    return index < state.Preview.size() ? state.Preview[index] : 0;
}

} // namespace

void StampPreview(const ShapePreview& state, const LSArray_t& cells, std::int32_t width, std::int32_t height,
                  std::int32_t column, std::int32_t row)
{
    if (cells.empty())
        return;
    // 64-bit, so that no shape size or click position can overflow.
    const std::int64_t halfWidth = state.ShapeWidth / 2;
    const std::int64_t halfHeight = state.ShapeHeight / 2;
    const std::int64_t firstColumn = std::max<std::int64_t>(0, column - halfWidth);
    const std::int64_t lastColumn = std::min<std::int64_t>(width - 1, column + halfWidth);
    const std::int64_t firstRow = std::max<std::int64_t>(0, row - halfHeight);
    const std::int64_t lastRow = std::min<std::int64_t>(height - 1, row + halfHeight);
    const std::int64_t stride = std::int64_t{width} + 2;

    for (std::int64_t i = firstRow; i <= lastRow; ++i) {
        for (std::int64_t j = firstColumn; j <= lastColumn; ++j) {
            const std::uint8_t source =
                PreviewCell(state, state.ShapeLeft + j - firstColumn, state.ShapeTop + i - firstRow);
            if (source < 1 || source > 4)
                continue;
            const auto index = static_cast<std::size_t>((j + 1) + (i + 1) * stride);
            if (index < cells.size())
                cells[index] = source;
        }
    }
}

bool FitsPreview(const ShapePreview& state, const Pattern& pattern)
{
    return pattern.Width <= state.PreviewWidth && pattern.Height <= state.PreviewHeight;
}
