#include "PaintBox.h"

#include "AccessiblePaintBox.h"
#include "ErrorHandler.h"
#include "QtCanvas.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScopedValueRollback>
#include <cmath>

namespace platform {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    // The owner paints every pixel, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallAccessiblePaintBox();
}

namespace {

QRegion RegionOf(const std::vector<TRect>& parts)
{
    QRegion region;
    for (const TRect& part : parts)
        region += QRect(part.Left, part.Top, part.Right - part.Left, part.Bottom - part.Top);
    return region;
}

} // namespace

void TPaintBox::Repaint(const std::vector<TRect>& parts)
{
    if (const QRegion region = RegionOf(parts); !region.isEmpty())
        repaint(region);
}

void TPaintBox::Invalidate(const std::vector<TRect>& parts)
{
    if (const QRegion region = RegionOf(parts); !region.isEmpty())
        update(region);
}

void TPaintBox::RepaintNewFrame()
{
    if (!OnNewFrame)
        return;
    const std::vector<TRect> parts = OnNewFrame();
    const QScopedValueRollback taken(frameTaken_, true);
    Repaint(parts);
}

void TPaintBox::paintEvent(QPaintEvent* event)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    // One failure is one message, however many rectangles are left.
    Guarded([&] {
        // All the parts the new frame changed are repainted on the screen
        // next, those inside the event's area too: a grab paints into a
        // picture, not onto the screen.
        if (OnNewFrame && !frameTaken_)
            Invalidate(OnNewFrame());
        for (const QRect& part : event->region()) {
            QtCanvas canvas(painter, part);
            OnPaint(canvas);
        }
    });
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

void TPaintBox::keyPressEvent(QKeyEvent* event)
{
    bool taken = false;
    if (OnKeyDown)
        Guarded([&] { taken = OnKeyDown(*event); });
    if (!taken)
        QWidget::keyPressEvent(event);
}

// QWidget's own handlers repaint the whole area on a change of focus; the
// owner repaints what the focus changes instead.
void TPaintBox::focusInEvent(QFocusEvent*)
{
    if (OnFocusChange)
        Guarded([&] { OnFocusChange(true); });
}

void TPaintBox::focusOutEvent(QFocusEvent*)
{
    if (OnFocusChange)
        Guarded([&] { OnFocusChange(false); });
}

void TPaintBox::AccessibleValueChanged()
{
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    QAccessibleValueChangeEvent changed(this, AccessibleValue ? AccessibleValue() : QString());
    QAccessible::updateAccessibility(&changed);
    emit AccessibleValueTold();
}

} // namespace platform
