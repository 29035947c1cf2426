#include "CellCursor.h"

#include <algorithm>

CellCursor::CellCursor(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}

bool CellCursor::Move(CursorMove move)
{
    std::int32_t column = column_;
    std::int32_t row = row_;
    switch (move) {
    case CursorMove::Left: --column; break;
    case CursorMove::Right: ++column; break;
    case CursorMove::Up: --row; break;
    case CursorMove::Down: ++row; break;
    case CursorMove::FirstColumn: column = 1; break;
    case CursorMove::LastColumn: column = width_; break;
    case CursorMove::FirstRow: row = 1; break;
    case CursorMove::LastRow: row = height_; break;
    case CursorMove::FirstCell: column = row = 1; break;
    case CursorMove::LastCell:
        column = width_;
        row = height_;
        break;
    }
    column = std::clamp(column, 1, width_);
    row = std::clamp(row, 1, height_);
    const bool moved = column != column_ || row != row_;
    column_ = column;
    row_ = row;
    return moved;
}

std::string CellCursor::Describe(std::uint8_t value) const
{
    std::string text = "wiersz " + std::to_string(row_) + ", kolumna " + std::to_string(column_);
    if (value == 0)
        return text + ", martwa";
    return text + ", żywa, kolor " + std::to_string(value);
}
