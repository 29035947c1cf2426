#pragma once
// A paint area: a widget that is drawn by its owner through a Canvas and
// reports mouse presses. Painting happens only in its paint event; Repaint()
// runs that event at once, so a direct redraw shows before the call returns.

#include "Canvas.h"

#include <QWidget>
#include <functional>

namespace platform {

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    std::function<void(Canvas& canvas)> OnPaint;
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;

    void Repaint() { repaint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace platform
