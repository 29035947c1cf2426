// The main board on the screen: the window repaints only what changed since
// the last frame, so what the screen shows must always be a full drawing of
// the board and the sprite as they are.

#include "FormsFixture.h"

#include "Forms.h"
#include "PaintBox.h"
#include "QtCanvas.h"
#include "ReferenceDrawing.h"
#include "Unit1.h"

#include <QAction>
#include <QPainter>
#include <QTest>

#include <random>
#include <string>

using namespace lifegame;

namespace {

QWidget* DrawArea() { return Find<QWidget>(Form1, "DrawArea"); }

struct Placement {
    int X, Y, Step;
};

Placement SpriteNow() { return {Form1->GetSpriteX(), Form1->GetSpriteY(), Form1->GetSpriteStep()}; }

// The board and, during the walk, the sprite at the place given, drawn whole.
QImage FullDrawing(Placement sprite = SpriteNow())
{
    QImage image(512, 512, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::QtCanvas canvas(painter, image.rect());
    DrawBoard(canvas, Engine().GetBoard(), 64, 64, Form1->GetDisplayMode());
    if (Form1->IsSpriteMode()) {
        const QImage& picture = Form1->GetSpriteBitmap().Image();
        painter.drawImage(8 * sprite.X, 8 * sprite.Y, sprite.Step > 0 ? picture : picture.mirrored(true, true));
    }
    return image;
}

} // namespace

class BoardPaintTest : public QObject {
    Q_OBJECT
private slots:
    void screenShowsTheBoardThroughClicksStepsModesAndTheSpriteWalk();
    void aPaintTheWindowDidNotAskForShowsTheBoardAsItIs();
};

void BoardPaintTest::screenShowsTheBoardThroughClicksStepsModesAndTheSpriteWalk()
{
    FormsFixture forms;
    std::mt19937 random(50);
    auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int row = 1; row <= 64; ++row)
        for (int column = 1; column <= 64; ++column)
            if (uniform(0, 2) == 0)
                Engine().SetCell(column, row, CellEdit::Live);
    Form1->RepaintBoard();

    for (int action = 0; action < 150; ++action) {
        const char* what = "step";
        Placement sprite = SpriteNow();
        switch (uniform(0, 7)) {
        case 0:
            // A click shows its cell before it returns, with no turn of the
            // event loop in between.
            what = "click";
            ClickAt(DrawArea(), Qt::LeftButton, uniform(0, 511), uniform(0, 511));
            break;
        case 1:
            what = "shape";
            for (int k = 0, top = uniform(1, 59), left = uniform(1, 59); k < 12; ++k)
                Engine().SetCell(left + uniform(0, 5), top + uniform(0, 5), CellEdit::Live);
            Form1->RepaintBoard();
            break;
        case 2:
            // The walk locks the colour command.
            if (Form1->IsSpriteMode()) {
                Form1->DoStep();
                break;
            }
            what = "colours";
            Find<QAction>(Form1, "Kolory1")->trigger();
            break;
        case 3:
            what = "sprite walk on or off";
            Find<QAction>(Form1, "PacmanButton")->trigger();
            // The walk's first frame shows the sprite where the last walk
            // left it; it starts from the corner at the first step.
            break;
        default: Form1->DoStep(); break;
        }
        if (std::string(what) != "sprite walk on or off")
            sprite = SpriteNow();
        const QImage shown = ShownOnScreen(DrawArea());
        QVERIFY2(shown == FullDrawing(sprite), qPrintable(QString("action %1 (%2)").arg(action).arg(what)));
    }
}

void BoardPaintTest::aPaintTheWindowDidNotAskForShowsTheBoardAsItIs()
{
    // A test or a stamp that writes into the board without a repaint, and
    // then a paint that Qt sends (here a grab): that paint shows the board as
    // it is, and the screen follows at the next turn of the event loop.
    FormsFixture forms;
    Engine().GetBoard()[static_cast<std::size_t>(Engine().CellIndex(5, 5))] = 3;
    Find<QAction>(Form1, "Kolory1")->setChecked(true);
    QCOMPARE(Grab(), FullDrawing());
    QTRY_COMPARE(ShownOnScreen(DrawArea()), FullDrawing());
    QCOMPARE(ShownOnScreen(DrawArea()).pixel(8 * 4 + 3, 8 * 4 + 3), qRgb(0, 0, 0));
}

QTEST_MAIN(BoardPaintTest)
#include "board_paint_test.moc"
