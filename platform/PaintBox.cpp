#include "PaintBox.h"

#include "ErrorHandler.h"
#include "QtCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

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
    const QPoint at = event->position().toPoint();
    Guarded([&] { OnMouseDown(event->button(), at.x(), at.y()); });
}

} // namespace platform
