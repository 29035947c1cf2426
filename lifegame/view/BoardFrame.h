#pragma once
// The look of a board in one frame: the board in its display mode and,
// while the sprite walks, the sprite over it; the keyboard cursor's outline
// over both. The frame keeps what it shows, so that the next one need be
// drawn only where it differs. The main board and the shape tool's preview
// are both drawn through one, so a cell looks the same in each; DrawBoard
// (DisplayModes.h) is the drawing the tests hold it against.

#include "Canvas.h"
#include "DisplayModes.h"
#include "LifeSimulation.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class Bitmap;
}

// Where the sprite stands in a frame, and which way it faces.
struct SpritePlacement {
    const platform::Bitmap* Picture = nullptr;
    // The picture's size in pixels; 0 x 0 for an empty one.
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // The 0-based cell column of the picture's left edge and the row of its
    // top edge.
    std::int32_t Column = 0;
    std::int32_t Row = 0;
    // The columns the walk moves a step: +2 to the right, -2 to the left, 0
    // before the first walk. Facing right the picture is drawn as it is,
    // otherwise mirrored in both axes.
    std::int32_t Step = 0;

    bool operator==(const SpritePlacement&) const = default;
};

// The cell the keyboard cursor outlines, counted from 1.
struct CursorCell {
    std::int32_t Column = 1;
    std::int32_t Row = 1;

    bool operator==(const CursorCell&) const = default;
};

// The keyboard cursor's outline: 2 pixels wide, around the cell's 8 x 8 square,
// one pixel outside it and one inside, so the cell's own colour shows within.
// Magenta is in no palette, so the frame stands out in every display mode.
constexpr platform::TColor CursorColour = 0x00FF00FF;
constexpr std::int32_t CursorWidth = 2;

class BoardFrame {
public:
    // A frame of a board of width x height cells, on a paint area of 8 x 8
    // pixels a cell. It shows nothing until the first Show.
    BoardFrame(std::int32_t width, std::int32_t height);

    // Makes the board (a copy of it), the mode and the sprite, if any, what
    // the frame shows, and returns the parts of the paint area whose pixels
    // may differ from those of the frame shown before: the whole area at
    // first and when the mode changes; otherwise, row by row, the runs of
    // cells whose colour changed (more than eight unchanged cells between two
    // changes split a run), and the sprite's old and new places when it
    // moved. Nothing when nothing changed.
    std::vector<platform::TRect> Show(const LSArray_t& cells, DisplayMode mode,
                                      const std::optional<SpritePlacement>& sprite);

    // Outlines the cell, or no cell, with the keyboard cursor; returns the
    // parts of the paint area to repaint: the outline's old and new places,
    // nothing when it stays.
    std::vector<platform::TRect> ShowCursor(const std::optional<CursorCell>& cursor);

    // Draws the frame inside the canvas's clip rectangle: the board as Show
    // last took it (the pixels of the tests' reference drawing), the sprite over it, and
    // the cursor over both.
    void Paint(platform::Canvas& canvas) const;
    // The board's picture as Show last took it, without the sprite: the
    // pixels Paint copies.
    const platform::PixelPicture& Picture() const { return picture_; }

private:
    void AddChangedCells(std::vector<platform::TRect>& changed, const LSArray_t& cells);
    std::uint32_t LookOf(std::uint8_t value) const { return look_[value]; }
    void DrawAllSquares();
    void DrawSquare(std::int32_t column, std::int32_t row, std::uint32_t look);
    platform::TRect SpriteArea(const SpritePlacement& sprite) const;
    platform::TRect CursorArea(const CursorCell& cursor) const;

    std::int32_t width_;
    std::int32_t height_;
    LSArray_t cells_;
    DisplayMode mode_ = DisplayMode::BlackWhite;
    // The board's picture as shown: each cell's 8 x 8 square, redrawn when
    // the cell's look changes. Drawing a square by hand is far cheaper than
    // a toolkit's fill, and a paint then copies only pixels.
    platform::PixelPicture picture_;
    // How a cell of each value looks in the mode: the pixel of its colour,
    // or Dead for the background crossed by the grid lines. Values above 4,
    // which a board does not hold, look like 1.
    static constexpr std::uint32_t Dead = 0;
    std::uint32_t look_[256] = {};
    // A dead cell's square: its top line, on the grid line, and the others.
    std::uint32_t deadTop_[8] = {};
    std::uint32_t deadLine_[8] = {};
    std::optional<SpritePlacement> sprite_;
    std::optional<CursorCell> cursor_;
    bool shown_ = false;
};
