#include "QtCanvas.h"

#include "Bitmap.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QTCANVAS_CLEARS_UPPER_HALVES 1
#endif

namespace platform {

namespace {

#ifdef QTCANVAS_CLEARS_UPPER_HALVES
__attribute__((target("avx"))) void ClearUpperHalves() { _mm256_zeroupper(); }

bool HasAvx()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}
#endif

// Qt's fill routines for processors with AVX2 return with the upper halves of
// the 256-bit vector registers still in use, and every SSE instruction that
// runs after them, in Qt and here, then pays for a change of register state.
// That makes a small fill about three times dearer than it need be, and a
// board is hundreds of small fills. Clearing the upper halves after each
// fill takes that cost away; it changes no pixel.
void AfterFill()
{
#ifdef QTCANVAS_CLEARS_UPPER_HALVES
    if (HasAvx())
        ClearUpperHalves();
#endif
}

} // namespace

QtCanvas::QtCanvas(QPainter& painter, const QRect& clip) : painter_(painter), clip_(clip)
{
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // With a rectangle for its clip, QPainter copies only the part of a
    // picture that lies inside it, and a paint event that asks for several
    // rectangles draws each through a canvas of its own.
    painter_.setClipRect(clip);
}

void QtCanvas::SetBrushColor(TColor color) { brushColor_ = ToQColor(color); }
void QtCanvas::SetBrushStyle(BrushStyle style) { brushStyle_ = style; }

TRect QtCanvas::ClipRect() const
{
    return {clip_.left(), clip_.top(), clip_.left() + clip_.width(), clip_.top() + clip_.height()};
}

void QtCanvas::FillRect(const TRect& rect)
{
    if (brushStyle_ == BrushStyle::Clear || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    painter_.fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top), brushColor_);
    AfterFill();
}

void QtCanvas::SetPenWidth(int width) { penWidth_ = width < 1 ? 1 : width; }
void QtCanvas::SetPenStyle(PenStyle style) { penStyle_ = style; }
void QtCanvas::SetPenColor(TColor color) { penColor_ = ToQColor(color); }
void QtCanvas::MoveTo(int x, int y) { penPos_ = QPoint(x, y); }

void QtCanvas::LineTo(int x, int y)
{
    const QPoint from = penPos_;
    penPos_ = QPoint(x, y);
    if (penStyle_ == PenStyle::Clear || from == penPos_)
        return;

    // Horizontal and vertical lines, the only ones the board needs, are
    // filled as rectangles: exact and much cheaper than a stroked path.
    const int w = penWidth_;
    const int lead = (w - 1) / 2;
    if (from.y() == y) {
        const int left = x > from.x() ? from.x() : x + 1;
        const int right = x > from.x() ? x : from.x() + 1;
        painter_.fillRect(QRect(left, y - lead, right - left, w), penColor_);
        AfterFill();
        return;
    }
    if (from.x() == x) {
        const int top = y > from.y() ? from.y() : y + 1;
        const int bottom = y > from.y() ? y : from.y() + 1;
        painter_.fillRect(QRect(x - lead, top, w, bottom - top), penColor_);
        AfterFill();
        return;
    }

    // Any other line: Bresenham, leaving out the end point.
    int cx = from.x(), cy = from.y();
    const int dx = std::abs(x - cx), dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
    int err = dx + dy;
    while (cx != x || cy != y) {
        painter_.fillRect(QRect(cx - lead, cy - lead, w, w), penColor_);
        AfterFill();
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
}

void QtCanvas::Draw(int x, int y, const Bitmap& picture)
{
    if (!picture.Empty())
        painter_.drawImage(QPoint(x, y), picture.Image());
}

void QtCanvas::StretchDraw(const TRect& rect, const Bitmap& picture)
{
    if (picture.Empty() || rect.Left == rect.Right || rect.Top == rect.Bottom)
        return;
    const bool mirrorX = rect.Left > rect.Right;
    const bool mirrorY = rect.Top > rect.Bottom;
    const QRect target(std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                       std::abs(rect.Right - rect.Left), std::abs(rect.Bottom - rect.Top));
    const QImage& image = picture.Image();
    painter_.drawImage(target, (mirrorX || mirrorY) ? image.mirrored(mirrorX, mirrorY) : image);
}

void QtCanvas::DrawPixels(int x, int y, const PixelPicture& picture)
{
    if (picture.Width <= 0 || picture.Height <= 0)
        return;
    // The image only looks at the pixels; nothing is copied but the part
    // inside the clip rectangle.
    const QImage image(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width, picture.Height,
                       picture.Width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_RGB32);
    painter_.drawImage(QPoint(x, y), image);
}

} // namespace platform
