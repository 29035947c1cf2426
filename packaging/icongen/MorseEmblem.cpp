#include "MorseEmblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The emblem is laid out on a 64 x 64 design grid and scaled.
constexpr qreal Grid = 64.0;

void DrawGround(QPainter& painter)
{
    QLinearGradient gradient(0, 0, 0, Grid);
    gradient.setColorAt(0.0, QColor(0x2f, 0x55, 0x8c));
    gradient.setColorAt(1.0, QColor(0x16, 0x2a, 0x4a));
    painter.setPen(QPen(QColor(0x0e, 0x1c, 0x33), 1.5));
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(2.5, 2.5, 59.0, 59.0), 12.0, 12.0);
}

// One Morse sign, centred on the height y: a dot at x, or a dash from x on.
// Signs are 12 units thick and a dash is 30 long; the gap between two signs
// is a dot wide, so the signs stay apart even at 16 pixels.
void DrawDot(QPainter& painter, qreal x, qreal y) { painter.drawEllipse(QPointF(x + 6.0, y), 6.0, 6.0); }

void DrawDash(QPainter& painter, qreal x, qreal y)
{
    painter.drawRoundedRect(QRectF(x, y - 6.0, 30.0, 12.0), 6.0, 6.0);
}

} // namespace

QImage MorseEmblem(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / Grid, size / Grid);
    DrawGround(painter);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xc8, 0x3d));
    // A (dot dash) over N (dash dot): the two rows end flush on both sides.
    DrawDot(painter, 8.0, 22.0);
    DrawDash(painter, 26.0, 22.0);
    DrawDash(painter, 8.0, 42.0);
    DrawDot(painter, 44.0, 42.0);
    return image;
}
