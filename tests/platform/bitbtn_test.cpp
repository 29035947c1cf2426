// Bitmap buttons: each kind shows its own classic glyph beside the caption
// the window gives it.

#include "BitBtn.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using platform::BitBtnKind;

Q_DECLARE_METATYPE(platform::BitBtnKind)

namespace {

enum class Shade { Clear, Green, Red, Wood, Dark };

const char* ShadeName(Shade shade)
{
    switch (shade) {
    case Shade::Clear: return "clear";
    case Shade::Green: return "green";
    case Shade::Red: return "red";
    case Shade::Wood: return "wood";
    case Shade::Dark: return "dark";
    }
    return "?";
}

// Sorts a pixel into the few shades the glyphs are made of; anything else is
// reported as the nearest miss, "dark".
Shade ShadeOf(QColor colour)
{
    if (colour.alpha() < 60)
        return Shade::Clear;
    const int r = colour.red(), g = colour.green(), b = colour.blue();
    if (g > r + 40 && g > b + 40)
        return Shade::Green;
    if (r > 2 * g && r > 2 * b)
        return Shade::Red;
    if (r > g && g > b && r > 0x90)
        return Shade::Wood;
    return Shade::Dark;
}

struct Probe {
    qreal X, Y; // on the 18 x 18 design grid
    Shade Expected;
};

// Glyphs are checked at 36 pixels, twice the design grid.
constexpr int ProbeSize = 36;

} // namespace

Q_DECLARE_METATYPE(QList<Probe>)

class BitBtnTest : public QObject {
    Q_OBJECT

private slots:
    void glyphShapes_data()
    {
        QTest::addColumn<BitBtnKind>("kind");
        QTest::addColumn<QList<Probe>>("probes");
        // The check mark: its two arms and its foot, nothing in the corners it opens to.
        QTest::newRow("OK") << BitBtnKind::OK
                            << QList<Probe>{{3.5, 9.5, Shade::Green},
                                            {7, 13, Shade::Green},
                                            {14.5, 4.5, Shade::Green},
                                            {3, 3, Shade::Clear},
                                            {13, 15, Shade::Clear}};
        // The cross: both diagonals, nothing at the middle of the edges.
        QTest::newRow("Cancel") << BitBtnKind::Cancel
                                << QList<Probe>{{9, 9, Shade::Red},
                                                {4.5, 4.5, Shade::Red},
                                                {12, 6, Shade::Red},
                                                {9, 2.5, Shade::Clear},
                                                {2.5, 9, Shade::Clear}};
        // The "no entry" sign: a ring with one bar from upper left to lower
        // right, so the other diagonal inside the ring stays clear.
        QTest::newRow("No") << BitBtnKind::No
                            << QList<Probe>{{9, 9, Shade::Red},  {9, 3, Shade::Red},    {3, 9, Shade::Red},
                                            {15, 9, Shade::Red}, {11, 7, Shade::Clear}, {7, 11, Shade::Clear}};
        // The door: a dark doorway, the wooden leaf swung open to the left,
        // a green arrow leaving through the doorway.
        QTest::newRow("Close") << BitBtnKind::Close
                               << QList<Probe>{{9, 14, Shade::Dark},    {3.5, 6, Shade::Wood},    {11, 9, Shade::Green},
                                               {16.5, 2, Shade::Clear}, {16.5, 15, Shade::Clear}, {1, 1, Shade::Clear}};
    }

    void glyphShapes()
    {
        QFETCH(BitBtnKind, kind);
        QFETCH(QList<Probe>, probes);
        const QImage glyph = platform::BitBtnGlyph(kind, ProbeSize);
        QCOMPARE(glyph.size(), QSize(ProbeSize, ProbeSize));
        for (const Probe& probe : probes) {
            const int scale = ProbeSize / 18;
            const QColor colour = glyph.pixelColor(int(probe.X * scale), int(probe.Y * scale));
            QVERIFY2(ShadeOf(colour) == probe.Expected,
                     qPrintable(QString("at (%1, %2) expected %3, found %4 (%5, alpha %6)")
                                    .arg(probe.X)
                                    .arg(probe.Y)
                                    .arg(ShadeName(probe.Expected), ShadeName(ShadeOf(colour)), colour.name())
                                    .arg(colour.alpha())));
        }
    }

    void buttonsShowTheirKindAndCaption_data()
    {
        QTest::addColumn<BitBtnKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("OK") << BitBtnKind::OK << "&Zapisz";
        QTest::newRow("Cancel") << BitBtnKind::Cancel << "&Anuluj";
        QTest::newRow("No") << BitBtnKind::No << "&Anuluj";
        QTest::newRow("Close") << BitBtnKind::Close << "&Koniec";
    }

    void buttonsShowTheirKindAndCaption()
    {
        QFETCH(BitBtnKind, kind);
        QFETCH(QString, caption);
        QWidget window;
        QPushButton* button = platform::MakeBitBtn(kind, caption, &window);
        QCOMPARE(button->parentWidget(), &window);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->iconSize(), QSize(16, 16));
        const QImage shown =
            button->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown, platform::BitBtnGlyph(kind, 16));
    }
};

QTEST_MAIN(BitBtnTest)
#include "bitbtn_test.moc"
