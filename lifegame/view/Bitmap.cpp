#include "Bitmap.h"

#include "DataFile.h"
#include "Errors.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// The largest picture accepted, in pixels: 64 MiB once held as 32-bit
// pixels. A header may claim any size; refusing it here keeps a damaged
// file from asking for gigabytes.
constexpr std::int64_t MaxPixels = 4096LL * 4096LL;

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitfields = 3;
constexpr std::uint32_t BiAlphaBitfields = 6;

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// What the headers say about the picture; Valid is false when they are too
// short to say it.
struct BmpLayout {
    bool Valid = false;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::uint32_t BitsPerPixel = 0;
    std::uint32_t Compression = BiRgb;
    std::uint32_t PixelOffset = 0;
};

BmpLayout ReadLayout(const std::string& bytes)
{
    BmpLayout layout;
    if (bytes.size() < FileHeaderSize + 4)
        return layout;
    layout.PixelOffset = LittleEndian(bytes, 10, 4);
    const std::uint32_t infoSize = LittleEndian(bytes, 14, 4);
    if (infoSize == CoreHeaderSize) {
        if (bytes.size() < FileHeaderSize + CoreHeaderSize)
            return layout;
        layout.Width = LittleEndian(bytes, 18, 2);
        layout.Height = LittleEndian(bytes, 20, 2);
        layout.BitsPerPixel = LittleEndian(bytes, 24, 2);
    } else {
        if (infoSize < 40 || bytes.size() < FileHeaderSize + 40)
            return layout;
        layout.Width = static_cast<std::int32_t>(LittleEndian(bytes, 18, 4));
        // A negative height marks a picture stored top row first.
        layout.Height = std::llabs(static_cast<std::int32_t>(LittleEndian(bytes, 22, 4)));
        layout.BitsPerPixel = LittleEndian(bytes, 28, 2);
        layout.Compression = LittleEndian(bytes, 30, 4);
    }
    layout.Valid = true;
    return layout;
}

// Refuses what the headers already show to be unusable: a picture too large
// to hold, or uncompressed pixel rows that the file does not contain in full
// (a cut-off file would otherwise load with its missing rows black).
void CheckLayout(const std::string& fileName, const std::string& bytes)
{
    const BmpLayout layout = ReadLayout(bytes);
    if (!layout.Valid)
        throw InOutError(fileName, "plik jest obcięty (niepełny nagłówek obrazu BMP)");
    if (layout.Width > 0 && layout.Height > 0 && layout.Width * layout.Height > MaxPixels)
        throw InOutError(fileName, "obraz jest za duży (" + std::to_string(layout.Width) + " × " +
                                       std::to_string(layout.Height) + " pikseli, najwyżej " +
                                       std::to_string(MaxPixels) + ")");
    const bool uncompressed =
        layout.Compression == BiRgb || layout.Compression == BiBitfields || layout.Compression == BiAlphaBitfields;
    if (!uncompressed || layout.Width <= 0 || layout.BitsPerPixel == 0)
        return;
    const std::int64_t rowBytes = (layout.Width * layout.BitsPerPixel + 31) / 32 * 4;
    const std::int64_t end = std::int64_t{layout.PixelOffset} + rowBytes * layout.Height;
    if (static_cast<std::int64_t>(bytes.size()) < end)
        throw InOutError(fileName, "plik jest obcięty (brakuje " +
                                       std::to_string(end - static_cast<std::int64_t>(bytes.size())) +
                                       " bajtów danych obrazu)");
}

} // namespace

void Bitmap::LoadFromFile(const std::string& fileName)
{
    image_ = QImage();
    const std::string bytes = ReadFileBytes(fileName);
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        throw InOutError(fileName, "to nie jest plik obrazu BMP");
    CheckLayout(fileName, bytes);

    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "BMP");
    QImage image;
    if (!reader.read(&image))
        throw InOutError(fileName, "plik obrazu BMP jest uszkodzony albo ma nieobsługiwany format (" +
                                       reader.errorString().toStdString() + ")");
    QImage converted = image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull())
        throw InOutError(fileName, "brak pamięci na obraz");
    image_ = std::move(converted);
}

} // namespace platform
