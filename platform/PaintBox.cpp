#include "PaintBox.h"

#include "ErrorHandler.h"
#include "QtCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace platform {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    // The owner paints every pixel, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent* event)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    QtCanvas canvas(painter, event->rect());
    Guarded([&] { OnPaint(canvas); });
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    if (!OnMouseDown)
        return;
    // Round down, so that a fractional position (scaled screens) stays in
    // the pixel it lies in.
    const int x = static_cast<int>(std::floor(event->position().x()));
    const int y = static_cast<int>(std::floor(event->position().y()));
    Guarded([&] { OnMouseDown(event->button(), x, y); });
}

} // namespace platform
