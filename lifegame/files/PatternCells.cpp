#include "PatternCells.h"

#include <algorithm>
#include <limits>

void PatternCells::Grow(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    if (!any_) {
        left_ = left;
        top_ = top;
        right_ = right;
        bottom_ = bottom;
        any_ = true;
    } else {
        left_ = std::min(left_, left);
        top_ = std::min(top_, top);
        right_ = std::max(right_, right);
        bottom_ = std::max(bottom_, bottom);
    }
    // Up to three cells more than the frame can be centred in it (Pattern.h).
    const std::int64_t width = right_ - left_ + 1;
    const std::int64_t height = bottom_ - top_ + 1;
    if (width > std::int64_t{frame_.Width} + 3 || height > std::int64_t{frame_.Height} + 3 ||
        !FitsArea(frame_, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height))) {
        tooLarge_ = true;
        live_.clear();
    }
}

void PatternCells::Include(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    Grow(left, top, right, bottom);
}

void PatternCells::AddRun(std::int64_t column, std::int64_t row, std::int64_t count)
{
    if (count <= 0)
        return;
    Grow(column, row, column + count - 1, row);
    if (tooLarge_)
        return;
    // The box fits, so the run is at most a frame's width long.
    for (std::int64_t k = 0; k < count; ++k)
        live_.insert({row, column + k});
}

Pattern PatternCells::Take() const
{
    Pattern pattern;
    if (!any_)
        return pattern;
    const std::int64_t width = right_ - left_ + 1;
    const std::int64_t height = bottom_ - top_ + 1;
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    if (tooLarge_) {
        pattern.TooLarge = true;
        if (width <= most && height <= most) {
            pattern.Width = static_cast<std::int32_t>(width);
            pattern.Height = static_cast<std::int32_t>(height);
        }
        return pattern;
    }
    pattern = EmptyPattern(frame_, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    for (const auto& [row, column] : live_)
        pattern.At(static_cast<std::int32_t>(column - left_), static_cast<std::int32_t>(row - top_)) = UncolouredCell;
    return pattern;
}
