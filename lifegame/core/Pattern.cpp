#include "Pattern.h"

#include "Random.h"

#include <algorithm>

std::int32_t CentredStart(std::int32_t frameCells, std::int32_t patternCells)
{
    const std::int64_t start = (std::int64_t{frameCells} - patternCells) / 2 + 1;
    return static_cast<std::int32_t>(start);
}

bool FitsArea(const PatternArea& frame, std::int32_t width, std::int32_t height)
{
    return CentredStart(frame.Width, width) >= 0 && CentredStart(frame.Height, height) >= 0;
}

Pattern EmptyPattern(const PatternArea& frame, std::int32_t width, std::int32_t height)
{
    Pattern pattern;
    pattern.Width = width;
    pattern.Height = height;
    pattern.TooLarge = !FitsArea(frame, width, height);
    if (FitsArea(frame, width, height) && width > 0 && height > 0)
        pattern.Cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), DeadCell);
    return pattern;
}

std::int64_t RowsShown(const PatternArea& frame, std::int32_t height)
{
    const std::int32_t top = CentredStart(frame.Height, height);
    if (top < 0)
        return 0;
    return std::min<std::int64_t>(height, std::int64_t{frame.Height} + 1 - top);
}

PatternPlace PlacePattern(const Pattern& pattern, const LSArray_t& cells, std::int32_t width, std::int32_t height)
{
    const auto stride = static_cast<std::size_t>(width) + 2;
    for (std::int32_t row = 1; row <= height; ++row)
        std::fill_n(cells.data() + static_cast<std::size_t>(row) * stride + 1, width, DeadCell);
    return StampPattern(pattern, cells, width, height);
}

PatternPlace StampPattern(const Pattern& pattern, const LSArray_t& cells, std::int32_t width, std::int32_t height)
{
    const PatternPlace place{CentredStart(width, pattern.Width), CentredStart(height, pattern.Height)};
    const auto stride = static_cast<std::size_t>(width) + 2;
    if (pattern.Cells.empty() || place.Left < 0 || place.Top < 0)
        return place;
    // Row by row, so that the colours are drawn in the order a reader meets
    // the cells.
    for (std::int32_t row = 0; row < pattern.Height; ++row) {
        const std::int32_t boardRow = place.Top + row;
        if (boardRow < 1 || boardRow > height)
            continue;
        for (std::int32_t column = 0; column < pattern.Width; ++column) {
            const std::int32_t boardColumn = place.Left + column;
            std::uint8_t cell = pattern.At(column, row);
            if (cell == DeadCell || boardColumn < 1 || boardColumn > width)
                continue;
            if (cell == UncolouredCell)
                cell = static_cast<std::uint8_t>(platform::Random(4) + 1);
            cells[static_cast<std::size_t>(boardColumn) + static_cast<std::size_t>(boardRow) * stride] = cell;
        }
    }
    return place;
}

Pattern TrimPattern(const Pattern& pattern)
{
    std::int32_t left = pattern.Width, right = -1, top = pattern.Height, bottom = -1;
    if (!pattern.Cells.empty())
        for (std::int32_t row = 0; row < pattern.Height; ++row)
            for (std::int32_t column = 0; column < pattern.Width; ++column)
                if (pattern.At(column, row) != DeadCell) {
                    left = std::min(left, column);
                    right = std::max(right, column);
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
    if (right < 0)
        return pattern;
    Pattern trimmed;
    trimmed.Width = right - left + 1;
    trimmed.Height = bottom - top + 1;
    trimmed.Rule = pattern.Rule;
    trimmed.Cells.resize(static_cast<std::size_t>(trimmed.Width) * static_cast<std::size_t>(trimmed.Height));
    for (std::int32_t row = 0; row < trimmed.Height; ++row)
        for (std::int32_t column = 0; column < trimmed.Width; ++column)
            trimmed.At(column, row) = pattern.At(left + column, top + row);
    return trimmed;
}
