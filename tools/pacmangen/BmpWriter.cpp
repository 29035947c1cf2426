/*
 * Builds a whole bitmap in memory and then writes it out in one call. WriteBmp24 gets the bytes
 * from EncodeBmp24, which appends the headers and then the pixel rows, so the order of the calls
 * is the layout of the file. The sizes are worked out first because the headers carry them ahead
 * of the pixels.
 */
#include "BmpWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Shifting takes the low byte first whatever the host's byte order: 54 in four bytes gives 36 00
// 00 00 in hex.
void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> EncodeBmp24(const SpriteImage& image)
{
    const std::uint32_t width = static_cast<std::uint32_t>(image.Width());
    const std::uint32_t height = static_cast<std::uint32_t>(image.Height());
    // A width of 5 needs 15 bytes, and (15 + 3) / 4 * 4 rounds them up to 16; 32 pixels take 96
    // and need no padding.
    const std::uint32_t rowSize = (width * 3 + 3) / 4 * 4; // rows pad to 4 bytes
    const std::uint32_t pixelOffset = 14 + 40;
    const std::uint32_t fileSize = pixelOffset + rowSize * height;

    std::vector<std::uint8_t> bytes{'B', 'M'};
    PutLittleEndian(bytes, fileSize, 4);
    PutLittleEndian(bytes, 0, 4); // reserved
    PutLittleEndian(bytes, pixelOffset, 4);
    PutLittleEndian(bytes, 40, 4); // BITMAPINFOHEADER
    PutLittleEndian(bytes, width, 4);
    PutLittleEndian(bytes, height, 4); // positive: bottom-up
    PutLittleEndian(bytes, 1, 2);      // planes
    PutLittleEndian(bytes, 24, 2);     // bits per pixel
    PutLittleEndian(bytes, 0, 4);      // no compression
    PutLittleEndian(bytes, rowSize * height, 4);
    PutLittleEndian(bytes, 2835, 4); // 72 dots per inch
    PutLittleEndian(bytes, 2835, 4);
    PutLittleEndian(bytes, 0, 4); // no palette
    PutLittleEndian(bytes, 0, 4);

    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb pixel = image.Pixel(x, y);
            bytes.insert(bytes.end(), {pixel.Blue, pixel.Green, pixel.Red});
        }
        bytes.resize(bytes.size() + (rowSize - width * 3), 0);
    }
    return bytes;
}

} // namespace

void WriteBmp24(const std::string& fileName, const SpriteImage& image)
{
    const std::vector<std::uint8_t> bytes = EncodeBmp24(image);
    // Cleared so that an error left by an earlier call can't be reported as the reason for this
    // failure.
    errno = 0;
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (file) {
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a late write error shows in the stream state
        // tested below.
        file.close();
    }
    if (!file) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "błąd zapisu";
        throw std::runtime_error("nie można zapisać pliku " + fileName + ": " + reason);
    }
}
