#pragma once
// The look of the main board in one frame: the board in its display mode
// and, while the sprite walks, the sprite over it.

#include "LifeSimulation.h"

#include <cstdint>

namespace platform { class Bitmap; class Canvas; }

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

// Draws the board in the mode and, when sprite is given, the sprite over it.
void DrawFrame(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width, std::int32_t height,
               std::int32_t mode, const SpritePlacement* sprite);
