#pragma once
// Writes a picture as an uncompressed 24-bit Windows bitmap, rows stored
// bottom-up, which is the form every BMP reader accepts.

#include "SpriteImage.h"

#include <string>

// Throws std::runtime_error naming the file when it cannot be written.
void WriteBmp24(const std::string& fileName, const SpriteImage& image);
