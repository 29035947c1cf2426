#include "QtCanvas.h"

#include "Bitmap.h"

#include <QPainter>
#include <QPoint>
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

TRect QtCanvas::ClipRect() const
{
    return {clip_.left(), clip_.top(), clip_.left() + clip_.width(), clip_.top() + clip_.height()};
}

void QtCanvas::FillRect(const TRect& rect)
{
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    painter_.fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top), brushColor_);
    AfterFill();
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
