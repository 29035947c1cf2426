#include "SpriteImage.h"

#include <cmath>
#include <numbers>

namespace {

// Each pixel is sampled on a 4 x 4 grid, so the round edge blends into the
// black ground instead of showing stairs.
constexpr int Samples = 4;

const Rgb Yellow{0xff, 0xd8, 0x00};
const Rgb EyeColour{0x10, 0x10, 0x10};

enum class Part { Ground, Body, Eye };

// What lies under the point (x, y) of a sprite of the given size.
Part PartAt(double x, double y, double size)
{
    const double centre = size / 2.0;
    const double dx = x - centre;
    const double dy = y - centre;
    const double radius = size / 2.0 - 0.5;
    if (dx * dx + dy * dy > radius * radius)
        return Part::Ground;

    // The mouth: a wedge opening to the right, 35 degrees each way.
    const double halfMouth = 35.0 * std::numbers::pi / 180.0;
    if (dx > 0 && std::abs(std::atan2(dy, dx)) < halfMouth)
        return Part::Ground;

    const double eyeX = centre + size * 0.06;
    const double eyeY = centre - size * 0.27;
    const double eyeRadius = size * 0.075;
    if ((x - eyeX) * (x - eyeX) + (y - eyeY) * (y - eyeY) < eyeRadius * eyeRadius)
        return Part::Eye;
    return Part::Body;
}

std::uint8_t Mix(int sum) { return static_cast<std::uint8_t>((sum + Samples * Samples / 2) / (Samples * Samples)); }

} // namespace

SpriteImage::SpriteImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height))
{
}

SpriteImage SpriteImage::DrawSprite(int size)
{
    SpriteImage image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const double px = x + (sx + 0.5) / Samples;
                    const double py = y + (sy + 0.5) / Samples;
                    const Part part = PartAt(px, py, size);
                    const Rgb colour = part == Part::Body ? Yellow : part == Part::Eye ? EyeColour : Rgb{};
                    red += colour.Red;
                    green += colour.Green;
                    blue += colour.Blue;
                }
            }
            image.SetPixel(x, y, Rgb{Mix(red), Mix(green), Mix(blue)});
        }
    }
    return image;
}
