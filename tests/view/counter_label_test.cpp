// A counter label looks exactly as a plain QLabel of the same text does,
// whether it puts the number together from its glyphs or leaves the painting
// to QLabel, and a number it shows already does not repaint it.

#include "CounterLabel.h"
#include "Fonts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <QWidget>

using platform::CounterLabel;

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

// A window with a plain label above a counter label, both of one size, on the
// window's own background.
struct Pair {
    QWidget window;
    QLabel* plain;
    CounterLabel* counter;

    Pair(const QFont& font, const QString& caption, QSize size)
    {
        window.setFont(font);
        plain = new QLabel(&window);
        counter = new CounterLabel(caption, 0, &window);
        plain->setGeometry(QRect(QPoint(0, 0), size));
        counter->setGeometry(QRect(QPoint(0, size.height()), size));
        window.resize(size.width(), 2 * size.height());
        window.show();
    }

    // Whether the two labels show the same pixels in the window.
    bool LookAlike()
    {
        const QImage all = window.grab().toImage();
        const QSize size = plain->size();
        return all.copy(QRect(QPoint(0, 0), size)) == all.copy(QRect(QPoint(0, size.height()), size));
    }
};

} // namespace

class CounterLabelTest : public QObject {
    Q_OBJECT
private slots:
    void looksAsAPlainLabel_data();
    void looksAsAPlainLabel();
    void aShownNumberDoesNotRepaint();
};

void CounterLabelTest::looksAsAPlainLabel_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fromGlyphs");

    QFont large = platform::WindowFont();
    large.setPixelSize(23);
    // The height is odd and even: the line is centred on a half pixel too.
    QTest::newRow("window font") << platform::WindowFont() << QString::fromUtf8("Urodziło się komórek: ")
                                 << QSize(200, 19) << true;
    QTest::newRow("even height") << platform::WindowFont() << QString("Pokolenie: ") << QSize(150, 20) << true;
    QTest::newRow("large font") << large << QString::fromUtf8("Umarło komórek: ") << QSize(420, 31) << true;
    QTest::newRow("application font") << QApplication::font() << QString("Pokolenie: ") << QSize(300, 25) << true;
    // Longer than the label: QLabel cuts it off at the edge itself.
    QTest::newRow("too wide") << platform::WindowFont() << QString::fromUtf8("Urodziło się komórek: ") << QSize(90, 19)
                              << false;
}

void CounterLabelTest::looksAsAPlainLabel()
{
    QFETCH(QFont, font);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(bool, fromGlyphs);
    Pair pair(font, caption, size);
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));

    for (long long number : {0LL, 7LL, 1234567890LL, 4096LL, 80LL}) {
        const QString text = caption + QString::number(number);
        pair.plain->setText(text);
        pair.counter->SetNumber(number);
        QCOMPARE(pair.counter->text(), text);
        QVERIFY2(pair.LookAlike(), qPrintable(text));
        QCOMPARE(pair.counter->PaintedFromGlyphs(), fromGlyphs);
    }

    // New colours show at once, on the caption too.
    QPalette colours = pair.window.palette();
    colours.setColor(QPalette::Window, QColor(40, 60, 90));
    colours.setColor(QPalette::WindowText, QColor(250, 240, 120));
    pair.window.setPalette(colours);
    QVERIFY(pair.LookAlike());
    QVERIFY(pair.counter->PaintedFromGlyphs() == fromGlyphs);

    // Set up otherwise than a counter, or given another text, the label is
    // painted by QLabel, and still as a plain one.
    pair.counter->SetNumber(12);
    pair.plain->setText(caption + "12");
    for (QLabel* label : {pair.plain, static_cast<QLabel*>(pair.counter)})
        label->setMargin(2);
    QVERIFY(pair.LookAlike());
    QVERIFY(!pair.counter->PaintedFromGlyphs());

    for (QLabel* label : {pair.plain, static_cast<QLabel*>(pair.counter)}) {
        label->setMargin(0);
        label->setText(caption + "-");
    }
    QVERIFY(pair.LookAlike());
    QVERIFY(!pair.counter->PaintedFromGlyphs());
    // A number shows again after a foreign text.
    pair.counter->SetNumber(12);
    QCOMPARE(pair.counter->text(), caption + "12");
}

void CounterLabelTest::aShownNumberDoesNotRepaint()
{
    QWidget window;
    auto* counter = new CounterLabel("Pokolenie: ", 5, &window);
    counter->setGeometry(0, 0, 100, 19);
    window.resize(100, 19);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    PaintCounter counterPaints(counter);
    PaintCounter windowPaints(&window);
    counter->SetNumber(5);
    QCoreApplication::processEvents();
    QCOMPARE(counterPaints.Count, 0);
    // A new number repaints the label, and the label alone: it covers the
    // window beneath it.
    counter->SetNumber(6);
    QCoreApplication::processEvents();
    QCOMPARE(counterPaints.Count, 1);
    QCOMPARE(windowPaints.Count, 0);
}

QTEST_MAIN(CounterLabelTest)
#include "counter_label_test.moc"
