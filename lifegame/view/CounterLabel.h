#pragma once
// A label that shows a fixed caption followed by a whole number, such as a
// status bar's "Pokolenie: 12", and is drawn as a plain QLabel draws it.
//
// A QLabel lays its text out anew (shaping it through the font) at every
// paint; a counter that changes many times a second pays that each time. This
// one lays the caption and the ten digits out once for its font and puts each
// number together from those glyphs. A text that is not the caption and a
// number, or a label set up otherwise than a counter is (frame, margin,
// indent, alignment), is painted by QLabel itself.
//
// The label paints its own background, so the widgets beneath it need not be
// repainted with it; the background with the caption on it is kept as a
// picture, so that a new number draws only its digits' glyphs.

#include <QGlyphRun>
#include <QLabel>
#include <QList>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QRgb>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace platform {

class CounterLabel : public QLabel {
    Q_OBJECT
public:
    CounterLabel(const QString& caption, long long number, QWidget* parent = nullptr);

    // Shows the caption followed by the number; a number that is shown
    // already changes nothing, not even a repaint.
    void SetNumber(long long number);

    // Whether the last paint put the text together from the glyphs laid out
    // once (true) or left it to QLabel.
    bool PaintedFromGlyphs() const { return paintedFromGlyphs_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The caption and the digits laid out once, on a line whose top is 0.
    struct Glyphs {
        QList<QGlyphRun> caption;
        QGlyphRun digits; // '0' to '9': the font, the glyphs, the baseline
        std::array<quint32, 10> index{};
        std::array<qreal, 10> advance{};
        qreal numberLeft = 0; // where the number's first digit starts
        qreal height = 0;     // the line's height
    };

    // What the picture of the caption depends on, besides the font.
    struct CaptionLook {
        QSize Size;
        qreal Ratio = 1;
        QRgb Background = 0;
        QRgb Text = 0;
        QPointF Origin;
        bool operator==(const CaptionLook&) const = default;
    };

    void CoverBackground();
    static std::optional<Glyphs> LayOut(const QString& caption, const QFont& font);
    // The background and the caption drawn once; null where they are drawn
    // at each paint.
    const QPixmap* CaptionPicture(const Glyphs& glyphs, QPointF origin, const QPen& pen);
    // Paints the caption and the number from the glyphs; false, with
    // nothing painted, where QLabel's own paint is needed.
    bool PaintFromGlyphs();

    QString caption_;
    QString digits_;
    // Laid out when first painted with the current font; empty when the font
    // does not lay the digits out as one run.
    std::optional<std::optional<Glyphs>> glyphs_;
    bool paintedFromGlyphs_ = false;
    QPixmap captionPicture_;
    CaptionLook captionLook_;
};

} // namespace platform
