#pragma once
// A picture read from a Windows bitmap (BMP) file.

#include <QImage>
#include <string>

namespace platform {

class Bitmap {
public:
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }
    const QImage& Image() const { return image_; }

    // Replaces the picture with the BMP file's. On failure the picture is
    // left empty (0 x 0) and FileOpenError or InOutError is thrown, naming
    // the file and the reason.
    void LoadFromFile(const std::string& fileName);

    void Assign(const QImage& image) { image_ = image; }

private:
    QImage image_;
};

} // namespace platform
