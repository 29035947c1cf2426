#pragma once
// A paint area: a widget that is drawn by its owner through a Canvas and
// reports mouse presses, and the keys and focus it gets when it takes the
// focus. Painting happens only in its paint event; Repaint(parts) runs that
// event at once, so a direct redraw shows before the call returns. An owner that
// keeps a frame of what it shows takes a new one once a paint event, not
// once a rectangle (OnNewFrame), and its paint only copies. Screen readers
// read its accessible name, and the owner's text for where the user is in it
// (AccessibleValue) as its description and value.

#include "Canvas.h"

#include <QString>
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
    // Brings the owner's frame, what OnPaint draws, up to date with what it
    // shows, and returns the parts of the area whose pixels that changed.
    // Called once at the start of a paint event, before OnPaint, so that a
    // paint Qt sends of its own (the window uncovered, a grab) draws what is
    // current; what changed outside the event's area is repainted at the
    // next turn of the event loop. Not called for the paint of
    // RepaintNewFrame, which has just called it.
    std::function<std::vector<TRect>()> OnNewFrame;
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;
    // A key pressed while the area has the focus; returns whether the owner
    // took it. A key it leaves goes on to the area's parents, as usual.
    std::function<bool(const QKeyEvent& event)> OnKeyDown;
    // The area got (true) or lost (false) the keyboard focus.
    std::function<void(bool focused)> OnFocusChange;
    // What a screen reader reads as the area's value and description; none
    // given, the description is the widget's accessibleDescription().
    std::function<QString()> AccessibleValue;

    // Tells screen readers that AccessibleValue has changed.
    void AccessibleValueChanged();

signals:
    // Screen readers were told of a new AccessibleValue.
    void AccessibleValueTold();

public:
    // Repaints these parts of the area at once; nothing for none.
    void Repaint(const std::vector<TRect>& parts);
    // Has these parts repainted when the event loop next turns, together
    // with whatever else is due then.
    void Invalidate(const std::vector<TRect>& parts);
    // Takes a new frame (OnNewFrame) and repaints the parts it changed at
    // once.
    void RepaintNewFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Set while RepaintNewFrame repaints: the frame is current.
    bool frameTaken_ = false;
};

} // namespace platform
