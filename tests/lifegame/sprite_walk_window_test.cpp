// The hidden sprite walk: its course, its end, what it eats, how it draws and
// where the focus goes when it ends.

#include "FormsFixture.h"

#include "Forms.h"
#include "PaintBox.h"
#include "Unit1.h"
#include "shapelib.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace lifegame;

namespace {

// Every interior cell live, under rules that keep any cell with a live
// neighbour alive and give no births: what dies was eaten.
void FillBoard()
{
    Engine().SetSurviveRule("12345678");
    Engine().SetBirthRule("");
    // Cells count from 1 to 64, and index 0 is the border. Even a corner cell has three live
    // neighbours, so the full board stays full until something is eaten.
    for (int row = 1; row <= 64; ++row)
        for (int column = 1; column <= 64; ++column)
            Engine().SetCell(column, row, CellEdit::Live);
}

// The fixture's picture has a red top-left and a blue bottom-right corner, so two corner pixels
// tell which way round it is drawn.
const QRgb Red = qRgb(255, 0, 0), Blue = qRgb(0, 0, 255), Grey = qRgb(128, 128, 128);

// Shared by the tests whose walk has ended, by itself or by hand. The end sets speed 1, which is
// 1000 / 1 = 1000 ms a step, and colour mode. The item's text becomes eight blanks, so it keeps a
// place in the menu bar without showing.
void VerifyWalkOffState()
{
    QVERIFY(!Form1->Session().Walking());
    QVERIFY(!Form1->Session().Running());
    QCOMPARE(Find<QSlider>(Form1, "TSpeedTrackbar")->value(), 1);
    QVERIFY(Find<QSlider>(Form1, "TSpeedTrackbar")->isEnabled());
    QCOMPARE(Find<QTimer>(Form1, "SimulationTimer")->interval(), 1000);
    QCOMPARE(Form1->GetDisplayMode(), DisplayMode::Colour);
    QVERIFY(Find<QMenu>(Form1, "Gra1")->menuAction()->isEnabled());
    QCOMPARE(Find<QAction>(Form1, "PacmanButton")->text(), QString(8, ' '));
    for (QToolButton* b :
         {Find<QToolButton>(Form1, "BtnNew"), Find<QToolButton>(Form1, "BtnPlay"), Find<QToolButton>(Form1, "BtnStep"),
          Find<QToolButton>(Form1, "BtnColorChange"), Find<QToolButton>(Form1, "BtnModifyRules")})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
}

} // namespace

// The tests move the walk by calling Session().Step() themselves instead of waiting for
// SimulationTimer, so a position can be checked after an exact number of steps. Each test builds
// its own FormsFixture first.
class SpriteWalkTest : public QObject {
    Q_OBJECT
private slots:
    void startingSetsTheWalkControls();
    void firstWalkCourseWithA32PixelPicture();
    void walkEndsByItselfAfter930Steps();
    void emptyPictureWalksFor1056Steps();
    void choosingTheItemAgainStopsTheWalk();
    void secondWalkStartsWhereTheFirstEnded();
    void walkLeavesColourWithoutCheckMark();
    void pressesStillToggleDuringTheWalk();
    void focusReturnsWhenTheWalkEnds_data();
    void focusReturnsWhenTheWalkEnds();
    void walkEndingBehindAnotherWindowLeavesItsFocus();
};

void SpriteWalkTest::startingSetsTheWalkControls()
{
    FormsFixture forms;
    // Moves the speed to 7 beforehand, so the 25 found below must come from the walk. The interval
    // goes with it: 1000 / 25 = 40 ms.
    Find<QSlider>(Form1, "TSpeedTrackbar")->setValue(7);
    Find<QAction>(Form1, "PacmanButton")->trigger();
    QVERIFY(Form1->Session().Walking());
    QVERIFY(Form1->Session().Running());
    QCOMPARE(Form1->GetDisplayMode(), DisplayMode::Sprite);
    QCOMPARE(Find<QSlider>(Form1, "TSpeedTrackbar")->value(), 25);
    QVERIFY(!Find<QSlider>(Form1, "TSpeedTrackbar")->isEnabled());
    QCOMPARE(Find<QTimer>(Form1, "SimulationTimer")->interval(), 40);
    QVERIFY(!Find<QMenu>(Form1, "Gra1")->menuAction()->isEnabled());
    QCOMPARE(Find<QAction>(Form1, "PacmanButton")->text(), QString(";)      "));
    for (QToolButton* b :
         {Find<QToolButton>(Form1, "BtnNew"), Find<QToolButton>(Form1, "BtnPlay"), Find<QToolButton>(Form1, "BtnStep"),
          Find<QToolButton>(Form1, "BtnColorChange"), Find<QToolButton>(Form1, "BtnModifyRules")})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(Find<QToolButton>(Form1, "BtnInsertShapes")->isEnabled());
    QVERIFY(Find<QToolButton>(Form1, "BtnAboutScreen")->isEnabled());
    QVERIFY(Find<QAction>(Form1, "OGrze2")->isEnabled());
}

void SpriteWalkTest::firstWalkCourseWithA32PixelPicture()
{
    FormsFixture forms;
    FillBoard();
    Find<QAction>(Form1, "PacmanButton")->trigger();

    // Before the first tick the picture stands mirrored in both axes in the
    // top-left corner, over a black and yellow board.
    QImage frame = ShownOnScreen(Find<QWidget>(Form1, "DrawArea"));
    // Blue at the top left and red at the bottom right mean the picture is turned by 180 degrees.
    // Its 32 pixels cover 4 by 4 cells of 8, so (40, 40) is bare board.
    QCOMPARE(frame.pixel(0, 0), Blue);
    QCOMPARE(frame.pixel(31, 31), Red);
    QCOMPARE(frame.pixel(40, 40), qRgb(255, 255, 0));

    Form1->Session().Step();
    // A step moves the picture two cells, 16 pixels, so its corners are now at (16, 0) and (16 +
    // 31, 31) = (47, 31). Red comes first again, as it moves right.
    QCOMPARE(Form1->Session().Walk().X(), 2);
    QCOMPARE(Form1->Session().Walk().Y(), 0);
    frame = Grab();
    QCOMPARE(frame.pixel(16, 0), Red);
    QCOMPARE(frame.pixel(47, 31), Blue);
    QCOMPARE(frame.pixel(20, 20), Grey);
    // X counts from 0 and Cell from 1, so at X 2 the picture covers columns 3 to 6. Column 2 lay
    // under it before the step and is still live: the starting place is not eaten.
    for (int row = 1; row <= 4; ++row) {
        for (int column = 3; column <= 6; ++column)
            QCOMPARE(Cell(column, row), 0);
        QVERIFY(Cell(2, row) != 0);
        QVERIFY(Cell(7, row) != 0);
    }
    QVERIFY(Cell(3, 5) != 0);
    // Eaten cells are no deaths.
    QCOMPARE(PanelText(2), QString("Umarło komórek: 0"));

    // Thirty steps more reach the turning column 62, one row pair down.
    for (int i = 0; i < 30; ++i)
        Form1->Session().Step();
    // 31 steps of 2 make 62. The step that gets there also moves Y down by 2 and reverses the
    // direction. The picture hangs two cells over the right edge, leaving columns 63 and 64, rows
    // 3 to 6, to be eaten.
    QCOMPARE(Form1->Session().Walk().X(), 62);
    QCOMPARE(Form1->Session().Walk().Y(), 2);
    QCOMPARE(Form1->Session().Walk().Step(), -2);
    QCOMPARE(Cell(63, 3), 0);
    QCOMPARE(Cell(64, 6), 0);
    QCOMPARE(Cell(0, 3), 0); // the border stays dead

    // Moving left the picture is drawn mirrored.
    Form1->Session().Step();
    frame = Grab();
    QCOMPARE(frame.pixel(8 * 60, 16), Blue);
    QCOMPARE(frame.pixel(8 * 60 + 31, 16 + 31), Red);
}

// A pass across the board takes 31 steps and moves Y down by 2. Thirty passes make 930 steps and Y
// 60, where the four-cell picture covers the last rows, 61 to 64; an even number of passes ends at
// X 0.
void SpriteWalkTest::walkEndsByItselfAfter930Steps()
{
    FormsFixture forms;
    FillBoard();
    Find<QAction>(Form1, "PacmanButton")->trigger();
    for (int i = 0; i < 929; ++i)
        Form1->Session().Step();
    QVERIFY(Form1->Session().Walking());
    // One step before the end the picture stands at X 2, Y 58 and has eaten part of this corner.
    // Filling it again lets the checks below show that the last step still eats before the walk
    // ends.
    for (int row = 61; row <= 64; ++row)
        for (int column = 1; column <= 4; ++column)
            Engine().SetCell(column, row, CellEdit::Live);

    Form1->Session().Step();
    QCOMPARE(Form1->Session().Walk().X(), 0);
    QCOMPARE(Form1->Session().Walk().Y(), 60);
    for (int row = 61; row <= 64; ++row)
        for (int column = 1; column <= 4; ++column)
            QCOMPARE(Cell(column, row), 0);
    VerifyWalkOffState();
}

// Without a picture the course is longer: Y goes to 64 instead of 60, which makes 32 passes, and
// 1056 / 32 = 33 steps a pass instead of 31. The missing picture is reported once, before the
// walk, and walking adds no message.
void SpriteWalkTest::emptyPictureWalksFor1056Steps()
{
    FormsFixture forms(FormsFixture::Sprite::Missing);
    QCOMPARE(forms.Errors().size(), size_t(1));
    Find<QAction>(Form1, "PacmanButton")->trigger();
    Form1->Session().Step();
    QCOMPARE(Form1->Session().Walk().X(), 2);
    for (int i = 1; i < 1055; ++i)
        Form1->Session().Step();
    QVERIFY(Form1->Session().Walking());
    Form1->Session().Step();
    QVERIFY(!Form1->Session().Walking());
    QCOMPARE(Form1->Session().Walk().Y(), 64);
    VerifyWalkOffState();
    QCOMPARE(forms.Errors().size(), size_t(1));
}

void SpriteWalkTest::choosingTheItemAgainStopsTheWalk()
{
    FormsFixture forms;
    FillBoard();
    Find<QAction>(Form1, "PacmanButton")->trigger();
    for (int i = 0; i < 5; ++i)
        Form1->Session().Step();
    Find<QAction>(Form1, "PacmanButton")->trigger();
    VerifyWalkOffState();
    QCOMPARE(Cell(5, 2), 0); // eaten cells stay dead
    const QImage frame = Grab();
    QCOMPARE(frame.pixel(8 * 10 + 1, 1), qRgb(255, 255, 255)); // no sprite, colour mode: eaten cell is white
    // Five steps of 2 give 10: stopping by hand leaves the position where it was.
    QCOMPARE(Form1->Session().Walk().X(), 10);
}

void SpriteWalkTest::secondWalkStartsWhereTheFirstEnded()
{
    FormsFixture forms;
    Find<QAction>(Form1, "PacmanButton")->trigger();
    for (int i = 0; i < 930; ++i)
        Form1->Session().Step();
    QVERIFY(!Form1->Session().Walking());

    Find<QAction>(Form1, "PacmanButton")->trigger();
    // The walk ended moving right at (0, 60): the first frame shows it there.
    const QImage frame = ShownOnScreen(Find<QWidget>(Form1, "DrawArea"));
    QCOMPARE(frame.pixel(0, 480), Red);
    QCOMPARE(frame.pixel(31, 511), Blue);
    Form1->Session().Step();
    // The course starts over with the first step, not when the walk is switched on: Y goes from 60
    // back to 0 while X moves on from 0 to 2.
    QCOMPARE(Form1->Session().Walk().X(), 2);
    QCOMPARE(Form1->Session().Walk().Y(), 0);
}

void SpriteWalkTest::walkLeavesColourWithoutCheckMark()
{
    FormsFixture forms;
    Find<QAction>(Form1, "PacmanButton")->trigger();
    Find<QAction>(Form1, "PacmanButton")->trigger();
    QCOMPARE(Form1->GetDisplayMode(), DisplayMode::Colour);
    QVERIFY(!Find<QAction>(Form1, "Kolory1")->isChecked());
    // The command goes by the mode in force and not by the check mark: from colour it leads to
    // black and white, although the mark was off already.
    Find<QAction>(Form1, "Kolory1")->trigger();
    QCOMPARE(Form1->GetDisplayMode(), DisplayMode::BlackWhite);
    QVERIFY(!Find<QAction>(Form1, "Kolory1")->isChecked());
}

void SpriteWalkTest::pressesStillToggleDuringTheWalk()
{
    FormsFixture forms;
    Find<QAction>(Form1, "PacmanButton")->trigger();
    // 300 / 8 is 37 in whole numbers, counted from 0, hence cell 38 both ways.
    QTest::mouseClick(Find<QWidget>(Form1, "DrawArea"), Qt::LeftButton, {}, QPoint(300, 300));
    QVERIFY(Cell(38, 38) != 0);
}

void SpriteWalkTest::focusReturnsWhenTheWalkEnds_data()
{
    QTest::addColumn<bool>("fromKeyboard");
    QTest::addColumn<bool>("byItself");
    QTest::newRow("started with the mouse, stopped by hand") << false << false;
    QTest::newRow("started with the mouse, ends by itself") << false << true;
    QTest::newRow("started from the keyboard, stopped by hand") << true << false;
    QTest::newRow("started from the keyboard, ends by itself") << true << true;
}

void SpriteWalkTest::focusReturnsWhenTheWalkEnds()
{
    QFETCH(bool, fromKeyboard);
    QFETCH(bool, byItself);
    FormsFixture forms;
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // Fixes the starting point: the track bar has the focus, cannot keep it because the walk
    // disables it, and must have it again at the end.
    QCOMPARE(QApplication::focusWidget(), Find<QSlider>(Form1, "TSpeedTrackbar"));

    if (fromKeyboard) {
        // Alt+G opens "&Gra"; Right opens "&Plansza", and moves on along the
        // menu bar to "&O Grze" and the hidden item, which takes the focus
        // meanwhile; Enter chooses it.
        QTest::keyClick(Form1, Qt::Key_G, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QTest::keyClick(popup, Qt::Key_Right);
        popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QCOMPARE(popup, Find<QMenu>(Form1, "Plansza1"));
        QTest::keyClick(popup, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), Find<QMenuBar>(Form1, "MainMenu1"));
        QTest::keyClick(Find<QMenuBar>(Form1, "MainMenu1"), Qt::Key_Right);
        QTest::keyClick(Find<QMenuBar>(Form1, "MainMenu1"), Qt::Key_Return);
    } else {
        const QPoint item =
            Find<QMenuBar>(Form1, "MainMenu1")->actionGeometry(Find<QAction>(Form1, "PacmanButton")).center();
        ClickAt(Find<QMenuBar>(Form1, "MainMenu1"), Qt::LeftButton, item.x(), item.y());
    }
    QVERIFY(Form1->Session().Walking());
    QVERIFY(!Find<QSlider>(Form1, "TSpeedTrackbar")->hasFocus());

    if (byItself) {
        for (int i = 0; i < 930; ++i)
            Form1->Session().Step();
    } else {
        for (int i = 0; i < 5; ++i)
            Form1->Session().Step();
        Find<QAction>(Form1, "PacmanButton")->trigger();
    }
    QVERIFY(!Form1->Session().Walking());
    QCOMPARE(QApplication::focusWidget(), Find<QSlider>(Form1, "TSpeedTrackbar"));
    // The arrow keys move the track bar again.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Right);
    // The key was sent to the window, which passes it to the widget with the focus, so the value
    // goes from 1 to 2 if that is the track bar.
    QCOMPARE(Find<QSlider>(Form1, "TSpeedTrackbar")->value(), 2);
}

void SpriteWalkTest::walkEndingBehindAnotherWindowLeavesItsFocus()
{
    FormsFixture forms;
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Find<QAction>(Form1, "PacmanButton")->trigger();
    Find<QToolButton>(Form1, "BtnInsertShapes")->click();
    QVERIFY(QTest::qWaitForWindowActive(ShapeToolForm));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->window() == ShapeToolForm);

    for (int i = 0; i < 930; ++i)
        Form1->Session().Step();
    QVERIFY(!Form1->Session().Walking());
    QCOMPARE(QApplication::activeWindow(), ShapeToolForm);
    // QApplication::focusWidget() is the widget that has the keyboard now. Form1->focusWidget(),
    // checked next, is the one the main window will hand it to once active, so the two may differ.
    QCOMPARE(QApplication::focusWidget(), focus);
    // The track bar gets the focus back when its window is active again.
    QCOMPARE(Form1->focusWidget(), Find<QSlider>(Form1, "TSpeedTrackbar"));
}

// QTEST_MAIN creates the QApplication that the windows need. The Q_OBJECT class is defined in this
// .cpp, so its moc output has to be included after it.
QTEST_MAIN(SpriteWalkTest)
#include "sprite_walk_window_test.moc"
