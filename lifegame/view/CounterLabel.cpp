#include "CounterLabel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

namespace platform {

namespace {

// The digits the layout measures: '0' to '9', and '0' again after '9', so
// that each digit's advance is the distance to the glyph after it.
const QString MeasuredDigits = QStringLiteral("01234567890");

} // namespace

CounterLabel::CounterLabel(const QString& caption, long long number, QWidget* parent)
    : QLabel(parent), caption_(caption)
{
    setTextFormat(Qt::PlainText);
    CoverBackground();
    SetNumber(number);
}

void CounterLabel::SetNumber(long long number)
{
    QString digits = QString::number(number);
    if (digits == digits_ && text() == caption_ + digits_)
        return;
    digits_ = std::move(digits);
    setText(caption_ + digits_);
}

void CounterLabel::changeEvent(QEvent* event)
{
    // A new font lays the glyphs out anew.
    if (event->type() == QEvent::FontChange) {
        glyphs_.reset();
        captionPicture_ = QPixmap();
    }
    if (event->type() == QEvent::PaletteChange)
        CoverBackground();
    QLabel::changeEvent(event);
}

// The label covers what lies beneath it, so a new number repaints the label
// alone. With an opaque background it paints that itself, together with the
// caption (CaptionPicture), rather than have Qt fill it first; one that lets
// the widgets beneath show through is left to Qt.
void CounterLabel::CoverBackground()
{
    const bool opaque = palette().brush(backgroundRole()).isOpaque();
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    setAutoFillBackground(!opaque);
}

void CounterLabel::paintEvent(QPaintEvent* event)
{
    paintedFromGlyphs_ = PaintFromGlyphs();
    if (paintedFromGlyphs_)
        return;
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(backgroundRole()));
    }
    QLabel::paintEvent(event);
}

// The caption and the digits on one line, as QLabel's paint lays its text
// out for the label's font. Digits that the font does not give as one run of
// one glyph each (a fallback font, ligatures) leave the painting to QLabel.
std::optional<CounterLabel::Glyphs> CounterLabel::LayOut(const QString& caption, const QFont& font)
{
    QTextLayout layout(caption + MeasuredDigits, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();

    const QList<QGlyphRun> digitRuns = layout.glyphRuns(static_cast<int>(caption.size()), MeasuredDigits.size());
    if (digitRuns.size() != 1 || digitRuns[0].glyphIndexes().size() != MeasuredDigits.size())
        return std::nullopt;
    Glyphs glyphs;
    glyphs.caption = layout.glyphRuns(0, static_cast<int>(caption.size()));
    glyphs.digits = digitRuns[0];
    const QList<quint32> indexes = glyphs.digits.glyphIndexes();
    const QList<QPointF> positions = glyphs.digits.positions();
    for (int digit = 0; digit < 10; ++digit) {
        glyphs.index[static_cast<std::size_t>(digit)] = indexes[digit];
        glyphs.advance[static_cast<std::size_t>(digit)] = positions[digit + 1].x() - positions[digit].x();
    }
    glyphs.numberLeft = positions[0].x();
    glyphs.height = line.height();
    return glyphs;
}

bool CounterLabel::PaintFromGlyphs()
{
    // Only a plain label of the caption and a number, drawn at the left and
    // centred in height, is put together here: what QLabel's paint would
    // change for a frame, margin, indent, word wrap, another alignment, a
    // right-to-left text or a disabled label is left to it.
    if (digits_.isEmpty() || text() != caption_ + digits_ || textFormat() != Qt::PlainText || frameWidth() != 0 ||
        margin() != 0 || indent() > 0 || wordWrap() || alignment() != (Qt::AlignLeft | Qt::AlignVCenter) ||
        !isEnabled() || layoutDirection() != Qt::LeftToRight || !digits_.front().isDigit())
        return false;
    if (!glyphs_)
        glyphs_ = LayOut(caption_, font());
    if (!*glyphs_)
        return false;
    const Glyphs& glyphs = **glyphs_;

    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(digits_.size());
    positions.reserve(digits_.size());
    const qreal baseline = glyphs.digits.positions().front().y();
    qreal x = glyphs.numberLeft;
    for (const QChar digit : digits_) {
        const auto value = static_cast<std::size_t>(digit.digitValue());
        indexes.append(glyphs.index[value]);
        positions.append(QPointF(x, baseline));
        x += glyphs.advance[value];
    }
    // Text wider or taller than the label would be clipped by QLabel's paint.
    const QRect area = contentsRect();
    if (x > area.width() || glyphs.height > area.height())
        return false;

    QPainter painter(this);
    // The text's colour as QLabel's paint takes it: the palette's, in the
    // colour group of the window's state.
    const QPen pen(palette().brush(foregroundRole()), painter.pen().widthF());
    // Where QLabel's paint puts a line of this height.
    const QPointF origin(area.x(), area.y() + (area.height() - glyphs.height) / 2);
    painter.setPen(pen);
    if (const QPixmap* caption = CaptionPicture(glyphs, origin, pen)) {
        painter.drawPixmap(0, 0, *caption);
    } else {
        if (testAttribute(Qt::WA_OpaquePaintEvent))
            painter.fillRect(rect(), palette().brush(backgroundRole()));
        for (const QGlyphRun& run : glyphs.caption)
            painter.drawGlyphRun(origin, run);
    }
    QGlyphRun number = glyphs.digits;
    number.setGlyphIndexes(indexes);
    number.setPositions(positions);
    painter.drawGlyphRun(origin, number);
    return true;
}

// The label's background with the caption drawn on it, as the label's own
// paint would leave them, made again when the size, the colours or the font
// change. A plain background only: one that is translucent or not a single
// colour is left to the label's paint.
const QPixmap* CounterLabel::CaptionPicture(const Glyphs& glyphs, QPointF origin, const QPen& pen)
{
    const QBrush& background = palette().brush(backgroundRole());
    if (background.style() != Qt::SolidPattern || !background.isOpaque() || pen.brush().style() != Qt::SolidPattern)
        return nullptr;
    const CaptionLook look{size(), devicePixelRatioF(), background.color().rgba(), pen.color().rgba(), origin};
    if (captionPicture_.isNull() || !(captionLook_ == look)) {
        QPixmap picture(QSize(qCeil(look.Size.width() * look.Ratio), qCeil(look.Size.height() * look.Ratio)));
        picture.setDevicePixelRatio(look.Ratio);
        picture.fill(background.color());
        QPainter painter(&picture);
        painter.setPen(pen);
        for (const QGlyphRun& run : glyphs.caption)
            painter.drawGlyphRun(origin, run);
        painter.end();
        captionPicture_ = std::move(picture);
        captionLook_ = look;
    }
    return &captionPicture_;
}

} // namespace platform
