#include "BoardFrame.h"

#include "Canvas.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int32_t CellPixels = LSArray_t::CellPixels;

void DrawSprite(platform::Canvas& canvas, const SpritePlacement& sprite)
{
    if (!sprite.Picture)
        return;
    const std::int32_t left = CellPixels * sprite.Column;
    const std::int32_t top = CellPixels * sprite.Row;
    if (sprite.Step > 0)
        canvas.Draw(left, top, *sprite.Picture);
    else
        canvas.StretchDraw({left + sprite.Width, top + sprite.Height, left, top}, *sprite.Picture);
}

// The cursor's outline, CursorWidth pixels wide along the inside of the area.
void DrawCursor(platform::Canvas& canvas, const platform::TRect& area)
{
    const auto [left, top, right, bottom] = area;
    canvas.SetBrushColor(CursorColour);
    canvas.FillRect({left, top, right, top + CursorWidth});
    canvas.FillRect({left, bottom - CursorWidth, right, bottom});
    canvas.FillRect({left, top, left + CursorWidth, bottom});
    canvas.FillRect({right - CursorWidth, top, right, bottom});
}

// The most unchanged squares between two changed ones of a row that are
// repainted with them rather than split the row (AddChangedCells).
constexpr std::int32_t MaxBridgedCells = 8;

bool Overlap(const platform::TRect& a, const platform::TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool IsEmpty(const platform::TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

std::int64_t Area(const platform::TRect& r) { return static_cast<std::int64_t>(r.Right - r.Left) * (r.Bottom - r.Top); }

// Every part repainted on its own costs more than its pixels: a paint call
// of its own and a request to the X server. So when the parts
// cover at least half of the rectangle around them, as on a busy board,
// that one rectangle is repainted instead.
void Coalesce(std::vector<platform::TRect>& parts)
{
    if (parts.size() < 2)
        return;
    platform::TRect around = parts.front();
    std::int64_t covered = 0;
    for (const platform::TRect& part : parts) {
        around = {std::min(around.Left, part.Left), std::min(around.Top, part.Top), std::max(around.Right, part.Right),
                  std::max(around.Bottom, part.Bottom)};
        covered += Area(part);
    }
    if (2 * covered >= Area(around))
        parts.assign(1, around);
}

} // namespace

BoardFrame::BoardFrame(std::int32_t width, std::int32_t height)
    : width_(width),
      height_(height),
      cells_(static_cast<std::size_t>(width + 2) * static_cast<std::size_t>(height + 2)),
      picture_{CellPixels * width, CellPixels * height,
               std::vector<std::uint32_t>(static_cast<std::size_t>(CellPixels * width) *
                                          static_cast<std::size_t>(CellPixels * height))}
{
}

std::vector<platform::TRect> BoardFrame::Show(const LSArray_t& cells, DisplayMode mode,
                                              const std::optional<SpritePlacement>& sprite)
{
    std::vector<platform::TRect> changed;
    if (!shown_ || mode != mode_) {
        std::memcpy(cells_.data(), cells.data(), std::min(cells_.size(), cells.size()));
        mode_ = mode;
        DrawAllSquares();
        changed.push_back({0, 0, CellPixels * width_, CellPixels * height_});
    } else {
        AddChangedCells(changed, cells);
        if (sprite != sprite_) {
            for (const std::optional<SpritePlacement>& place : {sprite_, sprite})
                if (place && !IsEmpty(SpriteArea(*place)))
                    changed.push_back(SpriteArea(*place));
        }
    }
    Coalesce(changed);
    shown_ = true;
    sprite_ = sprite;
    return changed;
}

std::vector<platform::TRect> BoardFrame::ShowCursor(const std::optional<CursorCell>& cursor)
{
    std::vector<platform::TRect> changed;
    if (cursor != cursor_) {
        for (const std::optional<CursorCell>& place : {cursor_, cursor})
            if (place)
                changed.push_back(CursorArea(*place));
    }
    cursor_ = cursor;
    return changed;
}

// A cell's pixels depend on its look alone: its square covers the grid
// pixels on its own left and upper edges, and those on its right and lower
// edges belong to its neighbours. So a changed look changes exactly its
// square. A row's changed squares go out in runs: the unchanged ones between
// two changes join the run when they are at most MaxBridgedCells, and a
// longer gap starts a new part. Every part costs a paint call and a request
// to the X server of its own, every square 256 bytes sent with it; on a busy
// soup this sends half the pixels of one part per row, for half again as
// many parts.
void BoardFrame::AddChangedCells(std::vector<platform::TRect>& changed, const LSArray_t& cells)
{
    const auto stride = static_cast<std::size_t>(width_) + 2;
    for (std::int32_t row = 1; row <= height_; ++row) {
        const std::uint8_t* now = cells.data() + static_cast<std::size_t>(row) * stride;
        std::uint8_t* shown = cells_.data() + static_cast<std::size_t>(row) * stride;
        if (std::memcmp(now + 1, shown + 1, static_cast<std::size_t>(width_)) == 0)
            continue;
        std::int32_t first = 0;
        std::int32_t last = 0;
        const auto addRun = [&] {
            changed.push_back({CellPixels * (first - 1), CellPixels * (row - 1), CellPixels * last, CellPixels * row});
        };
        for (std::int32_t column = 1; column <= width_; ++column) {
            if (now[column] == shown[column])
                continue;
            const std::uint32_t look = LookOf(now[column]);
            if (look != LookOf(shown[column])) {
                DrawSquare(column, row, look);
                if (first && column - last - 1 > MaxBridgedCells) {
                    addRun();
                    first = 0;
                }
                first = first ? first : column;
                last = column;
            }
            shown[column] = now[column];
        }
        if (first)
            addRun();
    }
}

// The squares of every cell, in the palette of the frame's mode.
void BoardFrame::DrawAllSquares()
{
    for (int value = 0; value < 256; ++value)
        look_[value] = value == 0 ? Dead : platform::PixelOf(CellColour(mode_, static_cast<std::uint8_t>(value)));
    const std::uint32_t background = platform::PixelOf(CellColour(mode_, 0));
    const std::uint32_t grid = platform::PixelOf(GridColour(mode_));
    std::fill(std::begin(deadTop_), std::end(deadTop_), grid);
    std::fill(std::begin(deadLine_), std::end(deadLine_), background);
    deadLine_[0] = grid;
    const auto stride = static_cast<std::size_t>(width_) + 2;
    for (std::int32_t row = 1; row <= height_; ++row)
        for (std::int32_t column = 1; column <= width_; ++column)
            DrawSquare(column, row,
                       LookOf(cells_[static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(column)]));
}

// The square of a cell (1-based): all in its colour when live; when dead,
// the background with the grid lines on its upper and left edges, as
// DrawGrid draws them.
void BoardFrame::DrawSquare(std::int32_t column, std::int32_t row, std::uint32_t look)
{
    static_assert(sizeof deadLine_ == CellPixels * sizeof(std::uint32_t));
    std::uint32_t live[CellPixels];
    std::fill(std::begin(live), std::end(live), look);
    const auto pitch = static_cast<std::size_t>(picture_.Width);
    std::uint32_t* line = picture_.Pixels.data() + static_cast<std::size_t>(CellPixels * (row - 1)) * pitch +
                          static_cast<std::size_t>(CellPixels * (column - 1));
    for (std::int32_t y = 0; y < CellPixels; ++y, line += pitch)
        std::memcpy(line, look != Dead ? live : y == 0 ? deadTop_ : deadLine_, sizeof live);
}

// The pixels the sprite covers, within the paint area: the picture overhangs
// it at the right-hand turn.
platform::TRect BoardFrame::SpriteArea(const SpritePlacement& sprite) const
{
    const std::int32_t left = CellPixels * sprite.Column;
    const std::int32_t top = CellPixels * sprite.Row;
    if (!sprite.Picture)
        return {};
    return {std::max(left, 0), std::max(top, 0), std::min(left + sprite.Width, CellPixels * width_),
            std::min(top + sprite.Height, CellPixels * height_)};
}

// The pixels the cursor's outline covers, within the paint area: the cell's
// square grown by one pixel on each side.
platform::TRect BoardFrame::CursorArea(const CursorCell& cursor) const
{
    const std::int32_t left = CellPixels * (cursor.Column - 1) - 1;
    const std::int32_t top = CellPixels * (cursor.Row - 1) - 1;
    return {std::max(left, 0), std::max(top, 0), std::min(left + CellPixels + 2, CellPixels * width_),
            std::min(top + CellPixels + 2, CellPixels * height_)};
}

void BoardFrame::Paint(platform::Canvas& canvas) const
{
    canvas.DrawPixels(0, 0, picture_);
    if (sprite_ && Overlap(SpriteArea(*sprite_), canvas.ClipRect()))
        DrawSprite(canvas, *sprite_);
    if (cursor_ && Overlap(CursorArea(*cursor_), canvas.ClipRect()))
        DrawCursor(canvas, CursorArea(*cursor_));
}
