#include "SpriteWalk.h"

#include "LifeSimulation.h"

namespace {

constexpr std::int32_t CellPixels = 8;
constexpr std::int32_t EatenCells = 4; // the eaten block's side
constexpr std::int32_t StepColumns = 2;
constexpr std::int32_t TurnRows = 2;

} // namespace

SpriteWalk::SpriteWalk(std::int32_t areaWidth, std::int32_t areaHeight) : areaWidth_(areaWidth), areaHeight_(areaHeight)
{
}

void SpriteWalk::Start(std::int32_t pictureWidth, std::int32_t pictureHeight)
{
    pictureWidth_ = pictureWidth;
    pictureHeight_ = pictureHeight;
    x_ = 0;
    y_ = 0;
    step_ = StepColumns;
}

bool SpriteWalk::Advance()
{
    x_ += step_;
    // The sprite turns at the column it has just reached: on the right, the
    // first one at which the picture overhangs the area; on the left, 0.
    const bool pastRight = step_ > 0 && pictureWidth_ + CellPixels * x_ > areaWidth_;
    const bool atLeft = step_ < 0 && x_ == 0;
    if (pastRight || atLeft) {
        step_ = -step_;
        y_ += TurnRows;
    }
    return pictureHeight_ + CellPixels * y_ >= areaHeight_;
}

void SpriteWalk::Eat(CLifeSimulation& engine) const
{
    for (std::int32_t row = y_ + 1; row <= y_ + EatenCells && row <= engine.GetHeight(); ++row)
        for (std::int32_t column = x_ + 1; column <= x_ + EatenCells && column <= engine.GetWidth(); ++column)
            engine.SetCell(column, row, CellEdit::Dead);
}
