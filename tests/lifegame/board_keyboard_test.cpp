// The board worked from the keyboard and read by a screen reader: the focus
// stop after the track bar, the cursor the keys move and its frame, Space as
// a press on the cursor's cell, and the texts and events a screen reader
// gets.

#include "FormsFixture.h"
#include "ListPick.h"
#include "TestMain.h"

#include "Forms.h"
#include "PaintBox.h"
#include "Unit1.h"
#include "shapelib.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <functional>
#include <vector>

using namespace lifegame;

namespace {

QWidget* Board() { return Find<QWidget>(Form1, "DrawArea"); }

QSlider* TrackBar() { return Find<QSlider>(Form1, "TSpeedTrackbar"); }

// Gives the board the focus as a user does: Tab from the track bar.
void TabToBoard()
{
    TrackBar()->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(TrackBar()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), Board());
}

struct Press {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

void PressKeys(const std::vector<Press>& presses)
{
    for (const Press& press : presses)
        QTest::keyClick(Board(), press.Key, press.Modifiers);
}

// Moves the cursor to the cell (1-based) from wherever it is.
void MoveCursorTo(int column, int row)
{
    QTest::keyClick(Board(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 1; i < column; ++i)
        QTest::keyClick(Board(), Qt::Key_Right);
    for (int i = 1; i < row; ++i)
        QTest::keyClick(Board(), Qt::Key_Down);
}

constexpr QRgb Magenta = qRgb(255, 0, 255);

// The controls below root, hidden ones too, that a screen reader would list
// without a name: each as "role object-name". Containers and separators have
// no name of their own to give.
QStringList UnnamedControls(QAccessibleInterface* root)
{
    QStringList unnamed;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child == nullptr)
            continue;
        switch (child->role()) {
        case QAccessible::Border: // the tool bar's separators
        case QAccessible::Client:
        case QAccessible::Grouping:
        case QAccessible::MenuBar:
        case QAccessible::PopupMenu:
        case QAccessible::Separator:
        case QAccessible::StatusBar:
        case QAccessible::ToolBar: break;
        default:
            if (child->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QString("%1 %2")
                               .arg(int(child->role()))
                               .arg(child->object() ? child->object()->objectName() : QString());
        }
        unnamed << UnnamedControls(child);
    }
    return unnamed;
}

} // namespace

class BoardKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void tabReachesTheBoardAfterTheTrackBarAndAClickDoesNotTakeTheFocus();
    void keysMoveTheCursorAndStopAtTheEdges();
    void cursorFrameShowsInBothModesWhileTheBoardHasTheFocus();
    void spaceTogglesTheCursorCellAndStampsInInsertMode();
    void screenReaderReadsTheCursorCellAndHearsOfEachChange();
    void screenReaderHearsInsertModeAndTheShapeSpaceStamps();
    void screenReaderFindsNoUnnamedControl();
};

void BoardKeyboardTest::tabReachesTheBoardAfterTheTrackBarAndAClickDoesNotTakeTheFocus()
{
    FormsFixture forms;
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(TrackBar()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), Board());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(TrackBar()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), Board());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(TrackBar()));

    // A click toggles its cell and leaves the focus, and so the wheel, with
    // the track bar.
    ClickAt(Board(), Qt::LeftButton, 20, 20);
    QVERIFY(Cell(3, 3) != 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(TrackBar()));
}

void BoardKeyboardTest::keysMoveTheCursorAndStopAtTheEdges()
{
    FormsFixture forms;
    TabToBoard();
    const struct {
        const char* what;
        std::vector<Press> presses;
        int column, row;
    } cases[] = {
        {"arrows", {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Down}}, 3, 2},
        {"arrows back", {{Qt::Key_Left}, {Qt::Key_Up}}, 2, 1},
        {"up and left stop at the top-left corner", {{Qt::Key_Up}, {Qt::Key_Left}, {Qt::Key_Left}}, 1, 1},
        {"End: the last column", {{Qt::Key_Down}, {Qt::Key_End}}, 64, 2},
        {"right stops at the right edge", {{Qt::Key_Right}}, 64, 2},
        {"PageDown: the last row", {{Qt::Key_PageDown}}, 64, 64},
        {"down stops at the bottom edge", {{Qt::Key_Down}, {Qt::Key_Right}}, 64, 64},
        {"Home: the first column", {{Qt::Key_Home}}, 1, 64},
        {"PageUp: the first row", {{Qt::Key_Right}, {Qt::Key_PageUp}}, 2, 1},
        {"Ctrl+End: the last cell", {{Qt::Key_End, Qt::ControlModifier}}, 64, 64},
        {"Ctrl+Home: the first cell", {{Qt::Key_Home, Qt::ControlModifier}}, 1, 1},
        {"keypad arrows", {{Qt::Key_Right, Qt::KeypadModifier}, {Qt::Key_Down, Qt::KeypadModifier}}, 2, 2},
    };
    // Where the cursor is, as a screen reader reads it.
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Board());
    QVERIFY(board);
    for (const auto& c : cases) {
        PressKeys(c.presses);
        const QString read = board->text(QAccessible::Value);
        QVERIFY2(read == QString("wiersz %1, kolumna %2, martwa").arg(c.row).arg(c.column),
                 qPrintable(QString("%1: %2").arg(c.what, read)));
    }
    // The keys went to the board alone: the track bar and the board kept
    // what they had, no menu opened.
    QCOMPARE(TrackBar()->value(), 1);
    QCOMPARE(QApplication::focusWidget(), Board());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(LiveOnBoard(), 0);
    QCOMPARE(Engine().GetGeneration(), 0);
}

// The frame is on the screen (what the window repainted, not a fresh
// drawing) exactly while the board has the focus, around the cursor's cell,
// in both modes.
void BoardKeyboardTest::cursorFrameShowsInBothModesWhileTheBoardHasTheFocus()
{
    FormsFixture forms;
    Engine().GetBoard()[static_cast<std::size_t>(Engine().CellIndex(5, 3))] = 2;
    Form1->RepaintBoard();
    QTRY_COMPARE(ShownOnScreen(Board()).pixel(35, 19), qRgb(0, 0, 0));
    QCOMPARE(ShownOnScreen(Board()).pixel(0, 0), qRgb(0, 0, 0)); // the grid line, no frame

    TabToBoard();
    QTRY_COMPARE(ShownOnScreen(Board()).pixel(0, 0), Magenta);
    QCOMPARE(ShownOnScreen(Board()).pixel(8, 8), Magenta);
    MoveCursorTo(5, 3);
    for (const bool colour : {false, true}) {
        if (colour)
            Find<QAction>(Form1, "Kolory1")->trigger();
        const QImage shown = ShownOnScreen(Board());
        const char* mode = colour ? "colour" : "black and white";
        // Cell (5, 3) covers x 32..39, y 16..23; the frame lies one pixel
        // outside it and one inside.
        for (const QPoint at : {QPoint(31, 15), QPoint(32, 16), QPoint(40, 24), QPoint(39, 20), QPoint(36, 24)})
            QVERIFY2(shown.pixel(at) == Magenta, mode);
        QVERIFY2(shown.pixel(35, 19) == (colour ? qRgb(0, 128, 0) : qRgb(0, 0, 0)), mode);
        QVERIFY2(shown.pixel(0, 0) == qRgb(0, 0, 0), mode); // the old place is repainted
        QVERIFY2(Grab() == shown, mode);
    }

    TrackBar()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(ShownOnScreen(Board()).pixel(32, 16), qRgb(0, 128, 0));
    QCOMPARE(ShownOnScreen(Board()).pixel(31, 15), qRgb(255, 255, 255));
}

void BoardKeyboardTest::spaceTogglesTheCursorCellAndStampsInInsertMode()
{
    FormsFixture forms(FormsFixture::IntactFiles);
    forms.Start();
    TabToBoard();
    MoveCursorTo(13, 7);
    QTest::keyClick(Board(), Qt::Key_Space);
    QVERIFY(Cell(13, 7) >= 1 && Cell(13, 7) <= 4);
    QCOMPARE(LiveOnBoard(), 1);
    // A held key presses once: its repeats do nothing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(Board(), &press);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(Board(), &repeat);
    QCOMPARE(Cell(13, 7), 0);
    QCOMPARE(LiveOnBoard(), 0);

    // In insert mode Space stamps the tool's shape, the glider, around the
    // cursor's cell, as a press there does.
    Find<QAction>(Form1, "Wstawksztat1")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(ShapeToolForm));
    PickFromList(Find<QComboBox>(ShapeToolForm, "ShapeList"), 0);
    Find<QPushButton>(ShapeToolForm, "BitBtn2")->click();
    QVERIFY(Form1->Session().InsertMode());
    MoveCursorTo(31, 31);
    QTest::keyClick(Board(), Qt::Key_Space);
    QCOMPARE(LiveOnBoard(), 5);
    for (auto [column, row] : {std::pair{31, 30}, {32, 31}, {30, 32}, {31, 32}, {32, 32}})
        QVERIFY2(Cell(column, row) != 0, qPrintable(QString("%1,%2").arg(column).arg(row)));
    QCOMPARE(Engine().GetGeneration(), 0);
}

void BoardKeyboardTest::screenReaderReadsTheCursorCellAndHearsOfEachChange()
{
    FormsFixture forms;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Board());
    QVERIFY(board);
    QCOMPARE(board->text(QAccessible::Name), QString("Plansza"));
    QCOMPARE(board->text(QAccessible::Description), QString("wiersz 1, kolumna 1, martwa"));
    QCOMPARE(board->text(QAccessible::Value), QString("wiersz 1, kolumna 1, martwa"));
    QVERIFY(board->state().focusable);
    QVERIFY(!board->state().focused);
    TabToBoard();
    QVERIFY(board->state().focused);

    QSignalSpy told(Find<platform::TPaintBox>(Form1, "DrawArea"), &platform::TPaintBox::AccessibleValueTold);
    MoveCursorTo(30, 12);
    QCOMPARE(board->text(QAccessible::Description), QString("wiersz 12, kolumna 30, martwa"));
    QCOMPARE(told.size(), 29 + 11);
    told.clear();

    QTest::keyClick(Board(), Qt::Key_Space);
    const int colour = Cell(30, 12);
    QVERIFY(colour >= 1 && colour <= 4);
    QCOMPARE(board->text(QAccessible::Value), QString("wiersz 12, kolumna 30, żywa, kolor %1").arg(colour));
    QCOMPARE(board->text(QAccessible::Description), board->text(QAccessible::Value));
    QCOMPARE(told.size(), 1);
    told.clear();

    // Quiet while what the reader reads stays (a key that cannot move the
    // cursor was quiet above): a cell elsewhere, a step that leaves the
    // cursor's cell as it was.
    ClickAt(Board(), Qt::LeftButton, 8 * 50 + 4, 8 * 50 + 4);
    QCOMPARE(told.size(), 0);
    // The lone cell dies in the step: the reader hears of it.
    Find<QAction>(Form1, "Wykonajjedenkroksymulacji1")->trigger();
    QCOMPARE(board->text(QAccessible::Value), QString("wiersz 12, kolumna 30, martwa"));
    QCOMPARE(told.size(), 1);
    told.clear();
    Find<QAction>(Form1, "Wykonajjedenkroksymulacji1")->trigger();
    QCOMPARE(told.size(), 0);

    // The status bar's counters read as they show.
    QCOMPARE(QAccessible::queryAccessibleInterface(Find<QLabel>(Form1, "Panel0"))->text(QAccessible::Name),
             QString("Pokolenie: 2"));
    QCOMPARE(QAccessible::queryAccessibleInterface(Find<QLabel>(Form1, "Panel2"))->text(QAccessible::Name),
             QString("Umarło komórek: 2"));
}

// Space stamps in insert mode; the board's text says so, with the shape's
// name, and the reader hears of every change of it.
void BoardKeyboardTest::screenReaderHearsInsertModeAndTheShapeSpaceStamps()
{
    FormsFixture forms(FormsFixture::IntactFiles);
    forms.Start();
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Board());
    QVERIFY(board);
    Form1->RepaintBoard(); // the reader has heard of the cell
    QSignalSpy told(Find<platform::TPaintBox>(Form1, "DrawArea"), &platform::TPaintBox::AccessibleValueTold);
    auto* shapes = Find<QComboBox>(ShapeToolForm, "ShapeList");

    const struct {
        const char* what;
        std::function<void()> act;
        QString read;
    } steps[] = {
        {"the tool shown", [] { Find<QAction>(Form1, "Wstawksztat1")->trigger(); }, "wiersz 1, kolumna 1, martwa"},
        {"Wstaw", [] { Find<QPushButton>(ShapeToolForm, "BitBtn2")->click(); },
         "wiersz 1, kolumna 1, martwa, tryb wstawiania: Szybowiec"},
        {"another shape picked",
         [shapes] {
             shapes->setCurrentIndex(1);
             emit shapes->activated(1);
         },
         "wiersz 1, kolumna 1, martwa, tryb wstawiania: Dobry"},
        {"a name with Polish letters",
         [shapes] {
             shapes->setCurrentIndex(2);
             emit shapes->activated(2);
         },
         "wiersz 1, kolumna 1, martwa, tryb wstawiania: Zły"},
        {"a shape file that fails: nothing to stamp, no name",
         [shapes, &forms] {
             QFile::remove(forms.Path("shapes/dobry.shp"));
             shapes->setCurrentIndex(1);
             emit shapes->activated(1);
         },
         "wiersz 1, kolumna 1, martwa, tryb wstawiania"},
        {"a pattern pasted",
         [] {
             QGuiApplication::clipboard()->setText("x = 3, y = 1\n3o!\n");
             Find<QAction>(Form1, "Wklejwzor1")->trigger();
         },
         "wiersz 1, kolumna 1, martwa, tryb wstawiania: wklejony wzór"},
        {"Anuluj", [] { Find<QPushButton>(ShapeToolForm, "BitBtn1")->click(); }, "wiersz 1, kolumna 1, martwa"},
    };
    for (const auto& step : steps) {
        const QString before = board->text(QAccessible::Description);
        told.clear();
        step.act();
        const QString read = board->text(QAccessible::Description);
        QVERIFY2(read == step.read, qPrintable(QString("%1: %2").arg(step.what, read)));
        QCOMPARE(board->text(QAccessible::Value), read);
        // Told once of each new text, and not at all of the same.
        QVERIFY2(told.size() == (read == before ? 0 : 1), step.what);
    }
    // The one error is the shape file that failed.
    QCOMPARE(forms.Errors().size(), std::size_t(1));
}

// Every control of the main window a screen reader lists has a name: the
// hidden buttons that only hold the tool bar's pictures are not listed, and
// the walk's blank menu item is named.
void BoardKeyboardTest::screenReaderFindsNoUnnamedControl()
{
    FormsFixture forms;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
    QVERIFY(window);
    const QStringList unnamed = UnnamedControls(window);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join("; ")));
}

PLATFORM_TEST_MAIN(BoardKeyboardTest)
#include "board_keyboard_test.moc"
