#include "BitBtn.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace platform {

namespace {

// Glyphs are drawn on an 18 x 18 design grid, the size of the classic ones,
// and scaled to the size asked for.
constexpr qreal Grid = 18.0;

// A stroke drawn twice, dark and wide under light and narrow, so the glyph
// keeps a crisp rim on any button face.
void RimmedStroke(QPainter& painter, const QPainterPath& path, QColor rim, QColor body, qreal width)
{
    painter.strokePath(path, QPen(rim, width + 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(path, QPen(body, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void DrawCheckMark(QPainter& painter)
{
    QPainterPath path;
    path.moveTo(3.5, 9.5);
    path.lineTo(7.0, 13.0);
    path.lineTo(14.5, 4.5);
    RimmedStroke(painter, path, QColor(0x00, 0x60, 0x00), QColor(0x22, 0xb1, 0x22), 2.2);
}

void DrawCross(QPainter& painter)
{
    QPainterPath path;
    path.moveTo(4.5, 4.5);
    path.lineTo(13.5, 13.5);
    path.moveTo(13.5, 4.5);
    path.lineTo(4.5, 13.5);
    RimmedStroke(painter, path, QColor(0x80, 0x00, 0x00), QColor(0xe0, 0x10, 0x10), 2.2);
}

void DrawNoEntry(QPainter& painter)
{
    QPainterPath path;
    path.addEllipse(QPointF(9.0, 9.0), 6.0, 6.0);
    // The bar runs from the upper left to the lower right, rim to rim.
    path.moveTo(4.76, 4.76);
    path.lineTo(13.24, 13.24);
    RimmedStroke(painter, path, QColor(0x80, 0x00, 0x00), QColor(0xe0, 0x10, 0x10), 2.0);
}

void DrawOpenDoor(QPainter& painter)
{
    const QColor wood(0xc8, 0x8a, 0x3a);
    const QColor rim(0x5c, 0x36, 0x0a);
    // The dark doorway in its frame.
    painter.setPen(QPen(rim, 1.0));
    painter.setBrush(QColor(0x30, 0x30, 0x38));
    painter.drawRect(QRectF(5.5, 1.5, 7.0, 15.0));
    // The leaf, hinged on the frame's left side and swung out towards us.
    const QPointF leaf[] = {{5.5, 1.5}, {1.5, 3.5}, {1.5, 17.0}, {5.5, 16.5}};
    painter.setBrush(wood);
    painter.drawPolygon(leaf, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rim);
    painter.drawEllipse(QPointF(3.0, 10.0), 0.9, 0.9);
    // An arrow going out through the doorway, past the frame.
    QPainterPath arrow;
    arrow.moveTo(8.0, 9.0);
    arrow.lineTo(16.0, 9.0);
    arrow.moveTo(13.6, 6.4);
    arrow.lineTo(16.2, 9.0);
    arrow.lineTo(13.6, 11.6);
    RimmedStroke(painter, arrow, QColor(0x00, 0x60, 0x00), QColor(0x3c, 0xd2, 0x3c), 1.4);
}

} // namespace

QImage BitBtnGlyph(BitBtnKind kind, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / Grid, size / Grid);
    switch (kind) {
    case BitBtnKind::OK: DrawCheckMark(painter); break;
    case BitBtnKind::Cancel: DrawCross(painter); break;
    case BitBtnKind::No: DrawNoEntry(painter); break;
    case BitBtnKind::Close: DrawOpenDoor(painter); break;
    }
    return image;
}

QIcon BitBtnIcon(BitBtnKind kind)
{
    QIcon icon;
    for (int size : {16, 18, 24, 32, 36, 48})
        icon.addPixmap(QPixmap::fromImage(BitBtnGlyph(kind, size)));
    return icon;
}

QPushButton* MakeBitBtn(BitBtnKind kind, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(BitBtnIcon(kind), caption, parent);
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace platform
