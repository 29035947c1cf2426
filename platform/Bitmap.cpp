/*
 * Reads a BMP file whole into memory, checks that it begins with "BM", decodes it through Qt and
 * keeps it as RGB32.
 */
#include "Bitmap.h"

#include "Errors.h"
#include "TextFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace platform {

void Bitmap::LoadFromFile(const std::string& fileName)
{
    // Emptied first, so a load that throws leaves no earlier picture behind.
    image_ = QImage();
    const std::string bytes = ReadFileBytes(fileName);
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        throw InOutError(fileName, "to nie jest plik obrazu BMP");

    // Wraps the bytes without copying them, so they must outlive the reader.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "BMP");
    QImage image;
    if (!reader.read(&image))
        throw InOutError(fileName, "nie udało się odczytać obrazu BMP ("
                                       + reader.errorString().toStdString() + ")");
    image_ = image.convertToFormat(QImage::Format_RGB32);
}

} // namespace platform
