#pragma once
// A small true-colour picture in memory, and the drawing of the sprite of the
// sprite walk: a yellow round creature with its mouth open to the right and
// one eye, on the black of the board in sprite mode.

#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
};

class SpriteImage {
public:
    SpriteImage(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int x, int y, Rgb colour) { pixels_[Index(x, y)] = colour; }

    // The sprite at size x size pixels.
    static SpriteImage DrawSprite(int size);

private:
    int Index(int x, int y) const { return x + y * width_; }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};
