// pacmangen: writes the 32 x 32 sprite picture of lifegame's sprite walk.
//   pacmangen <output.bmp>

#include "BmpWriter.h"
#include "SpriteImage.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "użycie: pacmangen <plik.bmp>\n";
        return 2;
    }
    try {
        // 32 x 32 pixels: exactly the 4 x 4 cells that the sprite eats.
        WriteBmp24(argv[1], SpriteImage::DrawSprite(32));
    } catch (const std::exception& error) {
        std::cerr << "pacmangen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
