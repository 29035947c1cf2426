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
    if (painter_.renderHints() & (QPainter::Antialiasing | QPainter::SmoothPixmapTransform))
        painter_.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
}

QtCanvas::~QtCanvas()
{
    if (painterClipped_)
        painter_.restore();
}

// A paint event asks for many small rectangles, each drawn through a canvas
// of its own. Changing the painter's clip for each costs more than copying
// its pixels, so what can be cut to the rectangle beforehand is cut, and the
// painter is clipped only for what cannot.
void QtCanvas::ClipPainter()
{
    if (painterClipped_)
        return;
    painter_.save();
    painter_.setClipRect(clip_, Qt::IntersectClip);
    painterClipped_ = true;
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
    const QRect inside = QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top).intersected(clip_);
    if (inside.isEmpty())
        return;
    painter_.fillRect(inside, brushColor_);
    AfterFill();
}

void QtCanvas::Draw(int x, int y, const Bitmap& picture)
{
    if (picture.Empty())
        return;
    const QImage& image = picture.Image();
    const QRect inside = QRect(QPoint(x, y), image.size()).intersected(clip_);
    if (!inside.isEmpty())
        painter_.drawImage(inside.topLeft(), image, inside.translated(-x, -y));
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
    ClipPainter();
    painter_.drawImage(target, (mirrorX || mirrorY) ? image.mirrored(mirrorX, mirrorY) : image);
}

void QtCanvas::DrawPixels(int x, int y, const PixelPicture& picture)
{
    const QRect inside = QRect(x, y, picture.Width, picture.Height).intersected(clip_);
    if (inside.isEmpty())
        return;
    // The image only looks at the pixels; nothing is copied but the part
    // inside the clip rectangle.
    const QImage image(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width, picture.Height,
                       picture.Width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_RGB32);
    painter_.drawImage(inside.topLeft(), image, inside.translated(-x, -y));
}

} // namespace platform
