// The board menu's history, random fill and wrap-around, driven offscreen as
// a user drives them: undo and redo after each kind of change, step back
// through a run with the status bar, the fill dialog.

#include "FormsFixture.h"
#include "ListPick.h"
#include "TestMain.h"

#include "BoardHistory.h"
#include "Forms.h"
#include "PaintBox.h"
#include "Random.h"
#include "Unit1.h"
#include "randomfill.h"
#include "shapelib.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace lifegame;

namespace {

// What undo must bring back, and what the window shows of it.
struct Shown {
    BoardState state;
    QString panels[3];
    bool wrapChecked = false;
    bool operator==(const Shown& other) const
    {
        return state == other.state && panels[0] == other.panels[0] && panels[1] == other.panels[1] &&
               panels[2] == other.panels[2] && wrapChecked == other.wrapChecked;
    }
};

Shown Now()
{
    Shown shown;
    shown.state.Capture(Engine());
    for (int i = 0; i < 3; ++i)
        shown.panels[i] = PanelText(i);
    shown.wrapChecked = Find<QAction>(Form1, "Zawijajkrawedzie1")->isChecked();
    return shown;
}

QAction* Item(const char* name) { return Find<QAction>(Form1, name); }

void ClickCell(int column0, int row0)
{
    ClickAt(Find<QWidget>(Form1, "DrawArea"), Qt::LeftButton, column0 * 8 + 3, row0 * 8 + 3);
}

// A few cells, and three steps, so that the counters are past 0.
void Prepare()
{
    for (const auto& [c, r] : {std::pair{10, 10}, {11, 10}, {12, 10}, {11, 9}, {30, 31}, {31, 31}, {31, 32}})
        ClickCell(c, r);
    for (int s = 0; s < 3; ++s)
        Item("Wykonajjedenkroksymulacji1")->trigger();
}

// Runs until the generation has advanced by at least n, then stops.
void RunFor(int n)
{
    Find<QSlider>(Form1, "TSpeedTrackbar")->setValue(50);
    const int start = Engine().GetGeneration();
    Item("Uruchomsymulacj1")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Engine().GetGeneration() >= start + n, 10000);
    Item("Uruchomsymulacj1")->trigger();
}

void FillWithDensity(int density)
{
    WhenModalShown([density](QWidget* dialog) {
        Find<QSpinBox>(dialog, "DensityEdit")->setValue(density);
        Find<QPushButton>(dialog, "OkBtn")->click();
    });
    Item("Wypelnijlosowo1")->trigger();
}

} // namespace

class BoardMenuTest : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoEachKindOfChange_data();
    void undoAndRedoEachKindOfChange();
    void itemsAreEnabledWhereTheyCanDoSomething();
    void stepBackWalksARunWithTheStatusBar();
    void undoDuringARunStopsItFirst();
    void fillDialogFollowsTheDesktopsConventions_data();
    void fillDialogFollowsTheDesktopsConventions();
    void wrapItemMakesTheStepWrap();
};

void BoardMenuTest::undoAndRedoEachKindOfChange_data()
{
    QTest::addColumn<std::function<void()>>("change");
    QTest::addRow("toggle a cell") << std::function<void()>([] { ClickCell(40, 40); });
    QTest::addRow("stamp a shape") << std::function<void()>([] {
        ShapeToolForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(ShapeToolForm));
        PickFromList(Find<QComboBox>(ShapeToolForm, "ShapeList"), 0);
        QVERIFY(LiveInPreview() > 0);
        Form1->SetInsertMode(true);
        ClickCell(20, 20);
        Form1->SetInsertMode(false);
    });
    QTest::addRow("one step") << std::function<void()>([] { Item("Wykonajjedenkroksymulacji1")->trigger(); });
    QTest::addRow("a run") << std::function<void()>([] { RunFor(5); });
    QTest::addRow("new") << std::function<void()>([] { Item("Nowa1")->trigger(); });
    QTest::addRow("random fill") << std::function<void()>([] { FillWithDensity(30); });
    QTest::addRow("rules") << std::function<void()>([] {
        WhenModalShown([](QWidget* dialog) {
            Find<QLineEdit>(dialog, "StayAliveRule")->setText("1357");
            Find<QPushButton>(dialog, "SaveBtn")->click();
        });
        Item("Zasady1")->trigger();
    });
    QTest::addRow("wrap-around") << std::function<void()>([] { Item("Zawijajkrawedzie1")->trigger(); });
}

void BoardMenuTest::undoAndRedoEachKindOfChange()
{
    QFETCH(std::function<void()>, change);
    // The data files with the shape list, for the stamp.
    FormsFixture forms(FormsFixture::IntactFiles);
    forms.Start();
    Prepare();
    const Shown before = Now();
    const std::size_t actions = Form1->Session().History().UndoCount();
    change();
    const Shown after = Now();
    QVERIFY(!(after.state == before.state));
    QCOMPARE(Form1->Session().History().UndoCount(), actions + 1);

    Item("Cofnij1")->trigger();
    QVERIFY2(Now() == before, "undo brings back the board, its colours, counters, rules and edges");
    QVERIFY(Item("Ponow1")->isEnabled());
    Item("Ponow1")->trigger();
    QVERIFY2(Now().state == after.state, "redo brings back exactly what was undone");
    QCOMPARE(Now().wrapChecked, after.wrapChecked);
    QVERIFY(!Item("Ponow1")->isEnabled());
    // What the board shows follows the restored board.
    Item("Cofnij1")->trigger();
    const QImage restored = Grab();
    QCOMPARE(ShownOnScreen(Find<QWidget>(Form1, "DrawArea")), restored);
}

void BoardMenuTest::itemsAreEnabledWhereTheyCanDoSomething()
{
    FormsFixture forms;
    const auto enabled = [] {
        return QList<bool>{Item("Cofnij1")->isEnabled(), Item("Ponow1")->isEnabled(), Item("Krokwstecz1")->isEnabled()};
    };
    QCOMPARE(enabled(), (QList<bool>{false, false, false}));
    QVERIFY(Item("Wypelnijlosowo1")->isEnabled());
    QVERIFY(Item("Zawijajkrawedzie1")->isEnabled());
    QVERIFY(!Item("Zawijajkrawedzie1")->isChecked());

    ClickCell(5, 5);
    QCOMPARE(enabled(), (QList<bool>{true, false, false}));
    Item("Wykonajjedenkroksymulacji1")->trigger();
    QCOMPARE(enabled(), (QList<bool>{true, false, true}));
    Item("Cofnij1")->trigger();
    QCOMPARE(enabled(), (QList<bool>{true, true, false}));
    Item("Cofnij1")->trigger();
    QCOMPARE(enabled(), (QList<bool>{false, true, false}));
    // Ctrl+Z, and both redo keys of the desktop.
    QCOMPARE(Item("Cofnij1")->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    QCOMPARE(Item("Ponow1")->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
}

void BoardMenuTest::stepBackWalksARunWithTheStatusBar()
{
    FormsFixture forms;
    Prepare();
    RunFor(8);
    const int last = Engine().GetGeneration();
    // Back through the run and the three single steps before it, one
    // generation at a time, with the counters the generation had.
    for (int g = last - 1; g >= 0; --g) {
        QVERIFY(Item("Krokwstecz1")->isEnabled());
        Item("Krokwstecz1")->trigger();
        QCOMPARE(Engine().GetGeneration(), g);
        QCOMPARE(PanelText(0), QString("Pokolenie: %1").arg(g));
        QCOMPARE(PanelText(1), QString("Urodziło się komórek: %1").arg(Engine().GetBirths()));
    }
    QVERIFY(!Item("Krokwstecz1")->isEnabled());
    QCOMPARE(Engine().GetBirths(), 0);
    QCOMPARE(Engine().GetDeaths(), 0);
    // Each step back is undone on its own.
    Item("Cofnij1")->trigger();
    QCOMPARE(Engine().GetGeneration(), 1);
}

void BoardMenuTest::undoDuringARunStopsItFirst()
{
    FormsFixture forms;
    Prepare();
    const Shown before = Now();
    Find<QSlider>(Form1, "TSpeedTrackbar")->setValue(50);
    Item("Uruchomsymulacj1")->trigger();
    QTRY_VERIFY(Engine().GetGeneration() >= 6);
    // The whole run so far is one action.
    Item("Cofnij1")->trigger();
    QVERIFY(!Form1->Session().Running());
    QVERIFY(!Item("Uruchomsymulacj1")->isChecked());
    QVERIFY(Now() == before);
}

void BoardMenuTest::fillDialogFollowsTheDesktopsConventions_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fills");
    QTest::addRow("Enter fills") << int(Qt::Key_Return) << true;
    QTest::addRow("Esc cancels") << int(Qt::Key_Escape) << false;
}

void BoardMenuTest::fillDialogFollowsTheDesktopsConventions()
{
    QFETCH(int, key);
    QFETCH(bool, fills);
    FormsFixture forms;
    Prepare();
    const Shown before = Now();
    const std::size_t actions = Form1->Session().History().UndoCount();
    QString title;
    int density = 0;
    bool spinFocused = false;
    WhenModalShown([&](QWidget* dialog) {
        title = dialog->windowTitle();
        auto* spin = Find<QSpinBox>(dialog, "DensityEdit");
        density = spin->value();
        spinFocused = dialog->focusWidget() == spin;
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 100);
        QTest::keyClick(spin, static_cast<Qt::Key>(key));
    });
    platform::RandSeed(3);
    Item("Wypelnijlosowo1")->trigger();
    QCOMPARE(title, QString("Wypełnij losowo"));
    QCOMPARE(density, 25);
    QVERIFY2(spinFocused, "the density takes the focus");
    if (!fills) {
        QVERIFY(Now() == before);
        QCOMPARE(Form1->Session().History().UndoCount(), actions);
        return;
    }
    // About a quarter of the board alive, the counters from 0 and shown so.
    QVERIFY(LiveOnBoard() > 4096 / 4 - 250 && LiveOnBoard() < 4096 / 4 + 250);
    QCOMPARE(Form1->Session().History().UndoCount(), actions + 1);
    QCOMPARE(Engine().GetGeneration(), 0);
    QCOMPARE(PanelText(0), QString("Pokolenie: 0"));
    QCOMPARE(Engine().GetSurviveRule(), before.state.SurviveRule);
}

void BoardMenuTest::wrapItemMakesTheStepWrap()
{
    FormsFixture forms;
    // A blinker across the left and right edges: on a bounded board it dies
    // out at once; wrapped, it turns into the upright blinker at column 1.
    for (const int column0 : {63, 0, 1})
        ClickCell(column0, 20);
    Item("Zawijajkrawedzie1")->trigger();
    QVERIFY(Engine().WrapEdges());
    Item("Wykonajjedenkroksymulacji1")->trigger();
    QCOMPARE(LiveOnBoard(), 3);
    for (const int row : {20, 21, 22})
        QVERIFY(Cell(1, row) != 0);
    // Undo the step and the switch: the same step on bounded edges.
    Item("Cofnij1")->trigger();
    Item("Cofnij1")->trigger();
    QVERIFY(!Engine().WrapEdges());
    QVERIFY(!Item("Zawijajkrawedzie1")->isChecked());
    Item("Wykonajjedenkroksymulacji1")->trigger();
    QCOMPARE(LiveOnBoard(), 0);
}

PLATFORM_TEST_MAIN(BoardMenuTest)
#include "board_menu_test.moc"
