#pragma once
// The course of the hidden sprite walk: a picture that crosses the board in a
// zig-zag, two cell columns a step, from the top-left corner down, and kills
// the 4 x 4 cells under its top-left corner at every step. The main window
// runs it on the simulation's ticks and draws the picture.

#include <cstdint>

class CLifeSimulation;

class SpriteWalk {
public:
    // areaWidth and areaHeight: the paint area the sprite crosses, in pixels,
    // 8 a cell.
    SpriteWalk(std::int32_t areaWidth, std::int32_t areaHeight);

    // Puts the sprite at the top-left corner, moving right, for a picture of
    // pictureWidth x pictureHeight pixels (0 x 0 for an empty one).
    void Start(std::int32_t pictureWidth, std::int32_t pictureHeight);

    // One step: two columns on, turning and going two rows down at the side
    // it has just reached. True when this step brought the picture's bottom
    // edge to the bottom of the area, which ends the walk.
    bool Advance();

    // Kills the cells under the sprite: columns X() + 1 to X() + 4 of rows
    // Y() + 1 to Y() + 4. Those beyond the interior are left alone, so the
    // border stays dead. No counter changes.
    void Eat(CLifeSimulation& engine) const;

    // The 0-based cell column of the picture's left edge and the row of its
    // top edge, and the columns a step moves: +2 to the right, -2 to the
    // left. All 0 before the first walk; they keep their values after a walk.
    std::int32_t X() const { return x_; }
    std::int32_t Y() const { return y_; }
    std::int32_t Step() const { return step_; }

private:
    std::int32_t areaWidth_;
    std::int32_t areaHeight_;
    std::int32_t pictureWidth_ = 0;
    std::int32_t pictureHeight_ = 0;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t step_ = 0;
};
