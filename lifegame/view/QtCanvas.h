#pragma once
// Canvas over a QPainter: pixel-exact, no antialiasing, and nothing drawn
// outside its clip rectangle.

#include "Canvas.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace platform {

class QtCanvas final : public Canvas {
public:
    // clip is what ClipRect reports: the paint area, or the part of it that
    // a paint event asks to be repainted. Nothing is drawn outside it.
    QtCanvas(QPainter& painter, const QRect& clip);
    // Gives the painter back with the clip it had.
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void SetBrushColor(TColor color) override;
    TRect ClipRect() const override;
    void FillRect(const TRect& rect) override;
    void Draw(int x, int y, const Bitmap& picture) override;
    void StretchDraw(const TRect& rect, const Bitmap& picture) override;
    void DrawPixels(int x, int y, const PixelPicture& picture) override;

    static QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

private:
    // Clips the painter to the clip rectangle, for a drawing that cannot be
    // cut to it beforehand (a stretched picture).
    void ClipPainter();

    QPainter& painter_;
    QRect clip_;
    bool painterClipped_ = false;
    QColor brushColor_{Qt::white};
};

} // namespace platform
