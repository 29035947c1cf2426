#include "BoardFrame.h"

#include "Canvas.h"

namespace {

void DrawSprite(platform::Canvas& canvas, const SpritePlacement& sprite)
{
    if (!sprite.Picture)
        return;
    const std::int32_t left = 8 * sprite.Column;
    const std::int32_t top = 8 * sprite.Row;
    if (sprite.Step > 0)
        canvas.Draw(left, top, *sprite.Picture);
    else
        canvas.StretchDraw({left + sprite.Width, top + sprite.Height, left, top}, *sprite.Picture);
}

} // namespace

void DrawFrame(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width, std::int32_t height,
               std::int32_t mode, const SpritePlacement* sprite)
{
    DrawBoard(canvas, cells, width, height, mode);
    if (sprite)
        DrawSprite(canvas, *sprite);
}
