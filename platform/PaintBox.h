#pragma once
// A paint area: a widget that is drawn by its owner through a Canvas and
// reports mouse presses. Painting happens only in its paint event; Repaint()
// runs that event at once, so a direct redraw shows before the call returns.

#include "Canvas.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace platform {

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // Draws the part of the area given by the canvas's clip rectangle. A
    // paint event calls it once for each rectangle of the area it repaints;
    // the rest of the area keeps what was drawn there before.
    std::function<void(Canvas& canvas)> OnPaint;
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;

    // Repaints the whole area at once.
    void Repaint() { repaint(); }
    // Repaints these parts of the area at once; nothing for none.
    void Repaint(const std::vector<TRect>& parts);
    // Has these parts repainted when the event loop next turns, together
    // with whatever else is due then.
    void Invalidate(const std::vector<TRect>& parts);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace platform
