// The main window of lifegame, driven offscreen as a user drives it.

#include "FormsFixture.h"
#include "TestMain.h"

#include "Forms.h"
#include "PaintBox.h"
#include "Unit1.h"
#include "settings.h"
#include "shapelib.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <vector>

using namespace lifegame;

namespace {

qint64 IconKey(QToolButton* button) { return button->icon().cacheKey(); }

// A press or release at (x, y) of the board, handed to the main window as the
// windowing system hands it over; Qt then picks the widget that receives it.
void PressOnWindow(Qt::MouseButton button, QPoint at)
{
    QTest::mousePress(Form1->windowHandle(), button, {}, Find<QWidget>(Form1, "DrawArea")->mapTo(Form1, at));
}
void ReleaseOnWindow(Qt::MouseButton button, QPoint at)
{
    QTest::mouseRelease(Form1->windowHandle(), button, {}, Find<QWidget>(Form1, "DrawArea")->mapTo(Form1, at));
}

std::vector<std::uint8_t> BoardBytes()
{
    const LSArray_t board = Form1->Session().Engine().GetBoard();
    return {board.data(), board.data() + board.size()};
}

// Counts the events of one type that reach a widget while it lives.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type, int& count) : type_(type), count_(count)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            ++count_;
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsInItsInitialState();
    void oneStepFromStartUpWritesTheStatusBar();
    void statusBarPanelsStayWhereTheBarLaysThemOut();
    void aStepRepaintsTheCountersThatChangedAlone();
    void pressesToggleTheCellUnderThePointer();
    void pressesOutsideTheBoardDoNothing_data();
    void pressesOutsideTheBoardDoNothing();
    void speedFollowsTheTrackBar();
    void runCommandSwitchesFourControlsBothWays();
    void newStopsAndClearsButKeepsTheStatusBar();
    void colourCommandSwitchesModeCheckMarkAndPicture();
    void rulesCommandStopsTheSimulationForGood();
    void aboutKeepsTheSimulationRunning();
    void insertModeStampsInsteadOfToggling();
    void spritePictureFailuresAreReportedOnce_data();
    void spritePictureFailuresAreReportedOnce();
    void boardIsDrawnInBothDisplayModes();
    void exitClosesTheWindow();
};

void MainWindowTest::startsInItsInitialState()
{
    FormsFixture forms;
    QVERIFY(forms.Errors().empty());
    QCOMPARE(Form1->windowTitle(), QString("Gra \"Life\""));
    QCOMPARE(Form1->centralWidget()->size(), QSize(513, 572));
    QCOMPARE(Find<QWidget>(Form1, "DrawArea")->geometry(), QRect(0, 40, 512, 512));
    QCOMPARE(Form1->GetDisplayMode(), DisplayMode::BlackWhite);
    QVERIFY(!Form1->Session().Running());
    QVERIFY(!Find<QTimer>(Form1, "SimulationTimer")->isActive());
    QCOMPARE(Find<QTimer>(Form1, "SimulationTimer")->interval(), 1000);
    QCOMPARE(Find<QSlider>(Form1, "TSpeedTrackbar")->value(), 1);
    QVERIFY(!Find<QAction>(Form1, "Kolory1")->isChecked());
    QVERIFY(!Find<QAction>(Form1, "Uruchomsymulacj1")->isChecked());
    QVERIFY(Find<QToolButton>(Form1, "BtnStep")->isEnabled());
    QCOMPARE(IconKey(Find<QToolButton>(Form1, "BtnPlay")), IconKey(Find<QToolButton>(Form1, "BtnIconHolder_Play")));
    QCOMPARE(IconKey(Find<QToolButton>(Form1, "BtnColorChange")),
             IconKey(Find<QToolButton>(Form1, "BtnIconHolder_Color")));
    QCOMPARE(Find<QWidget>(Form1, "DrawArea")->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(Find<QAction>(Form1, "PacmanButton")->text(), QString(8, ' '));
    QCOMPARE(Form1->Session().Engine().GetSurviveRule(), std::string("23"));
    QCOMPARE(Form1->Session().SpriteWidth(), 32);
    for (const char* name :
         {"BtnIconHolder_Color", "BtnIconHolder_Play", "BtnIconHolder_Stop", "BtnIconHolder_NoColor"})
        QVERIFY(!Form1->findChild<QToolButton*>(name)->isVisibleTo(Form1));
}

void MainWindowTest::oneStepFromStartUpWritesTheStatusBar()
{
    FormsFixture forms;
    QCOMPARE(PanelText(0), QString("Pokolenie: 0"));
    Find<QAction>(Form1, "Wykonajjedenkroksymulacji1")->trigger();
    QCOMPARE(PanelText(0), QString("Pokolenie: 1"));
    QCOMPARE(PanelText(1), QString("Urodziło się komórek: 0"));
    QCOMPARE(PanelText(2), QString("Umarło komórek: 0"));

    Form1->Session().Engine().SetCell(10, 10, CellEdit::Live);
    Form1->Session().Engine().SetCell(11, 10, CellEdit::Live);
    Form1->Session().Engine().SetCell(12, 10, CellEdit::Live);
    QTest::mouseClick(Find<QToolButton>(Form1, "BtnStep"), Qt::LeftButton);
    QCOMPARE(PanelText(0), QString("Pokolenie: 2"));
    QCOMPARE(PanelText(1), QString("Urodziło się komórek: 2"));
    QCOMPARE(PanelText(2), QString("Umarło komórek: 2"));
}

void MainWindowTest::statusBarPanelsStayWhereTheBarLaysThemOut()
{
    // The panels sit where a status bar of the window's size and font lays
    // out three such panels, and stay there while the counters grow: new
    // text repaints a panel but never lays the bar out again, which would
    // measure every panel's text at each step of a running simulation.
    FormsFixture forms;
    auto* bar = Find<QStatusBar>(Form1, "StatusBar1");
    QStatusBar reference;
    reference.setFont(bar->font());
    reference.setSizeGripEnabled(false);
    reference.setFixedSize(bar->size());
    const char* texts[3] = {"Pokolenie: 0", "Urodziło się komórek: 0", "Umarło komórek: 0"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(texts[i]), &reference);
        if (i < 2)
            label->setFixedWidth(i == 0 ? 100 : 200);
        reference.addWidget(label, i < 2 ? 0 : 1);
    }
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reference));
    QList<QRect> expected;
    for (QLabel* label : reference.findChildren<QLabel*>())
        expected.append(label->geometry());

    auto shownPlaces = [] {
        QList<QRect> places;
        for (int i = 0; i < 3; ++i)
            places.append(Find<QLabel>(Form1, QString("Panel%1").arg(i).toUtf8().constData())->geometry());
        return places;
    };
    QCOMPARE(shownPlaces(), expected);

    int layouts = 0;
    EventCounter counter(bar, QEvent::LayoutRequest, layouts);
    for (int column = 2; column <= 63; column += 4)
        for (int row = 2; row <= 63; row += 2)
            Form1->Session().Engine().SetCell(column, row, CellEdit::Live);
    for (int step = 0; step < 12; ++step) {
        Form1->Session().Step();
        QCoreApplication::processEvents();
    }
    QCOMPARE(PanelText(0), QString("Pokolenie: 12"));
    QCOMPARE(layouts, 0);
    QCOMPARE(shownPlaces(), expected);

    // And the bar looks as the one of plain labels with the same texts.
    const QList<QLabel*> labels = reference.findChildren<QLabel*>();
    for (int i = 0; i < 3; ++i)
        labels[i]->setText(PanelText(i));
    QCOMPARE(bar->grab().toImage().convertToFormat(QImage::Format_RGB32),
             reference.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void MainWindowTest::aStepRepaintsTheCountersThatChangedAlone()
{
    // On an empty board a step changes the generation alone: its panel is
    // repainted once, the other panels and the bar beneath them not at all.
    FormsFixture forms;
    // The first step enables undo and step back, a change that repaints the
    // bar once; the steps after it are counted.
    Form1->Session().Step();
    QCoreApplication::processEvents();
    int paints[4] = {};
    QWidget* watched[4] = {Find<QLabel>(Form1, "Panel0"), Find<QLabel>(Form1, "Panel1"), Find<QLabel>(Form1, "Panel2"),
                           Find<QStatusBar>(Form1, "StatusBar1")};
    std::vector<std::unique_ptr<EventCounter>> counters;
    counters.reserve(4);
    for (int i = 0; i < 4; ++i)
        counters.push_back(std::make_unique<EventCounter>(watched[i], QEvent::Paint, paints[i]));
    for (int step = 0; step < 3; ++step) {
        Form1->Session().Step();
        QCoreApplication::processEvents();
    }
    QCOMPARE(PanelText(0), QString("Pokolenie: 4"));
    QCOMPARE(paints[0], 3);
    QCOMPARE(paints[1], 0);
    QCOMPARE(paints[2], 0);
    QCOMPARE(paints[3], 0);
}

void MainWindowTest::pressesToggleTheCellUnderThePointer()
{
    FormsFixture forms;
    const struct {
        QPoint at;
        int column, row;
        Qt::MouseButton button;
    } cases[] = {
        {{0, 0}, 1, 1, Qt::LeftButton},         {{7, 8}, 1, 2, Qt::LeftButton},
        {{511, 511}, 64, 64, Qt::LeftButton},   {{100, 50}, 13, 7, Qt::RightButton},
        {{300, 200}, 38, 26, Qt::MiddleButton},
    };
    for (const auto& c : cases) {
        ClickAt(Find<QWidget>(Form1, "DrawArea"), c.button, c.at.x(), c.at.y());
        QVERIFY2(Cell(c.column, c.row) >= 1 && Cell(c.column, c.row) <= 4,
                 qPrintable(QString("%1,%2").arg(c.column).arg(c.row)));
        ClickAt(Find<QWidget>(Form1, "DrawArea"), c.button, c.at.x(), c.at.y());
        QCOMPARE(Cell(c.column, c.row), 0);
    }
    const CLifeSimulation& engine = Form1->Session().Engine();
    QCOMPARE(engine.GetGeneration(), 0);
    QCOMPARE(engine.GetBirths(), 0);
}

void MainWindowTest::pressesOutsideTheBoardDoNothing_data()
{
    QTest::addColumn<bool>("insertMode");
    QTest::newRow("toggle") << false;
    QTest::newRow("insert") << true;
}

void MainWindowTest::pressesOutsideTheBoardDoNothing()
{
    QFETCH(bool, insertMode);
    FormsFixture forms;
    if (insertMode) {
        // A 40 x 40 block: stamped around any cell near the board, it would
        // reach well into the interior.
        forms.WriteFile("shapelist.txt", "Blok glider.shp\n");
        QDir(forms.Path("")).mkdir("shapes");
        forms.WriteFile("shapes/glider.shp", "40 40\n" + QByteArray(40, '*').append('\n').repeated(40));
        ShapeToolForm->show();
        Form1->SetInsertMode(true);
    }

    // While one button is held after a press on the board, Qt delivers
    // further presses to the board wherever the pointer is. Taken as cells,
    // x = 530 would wrap onto the next row, x = 515 would reach the right
    // border and x = -1 would round to column 1.
    const QPoint nearLeft(10, 100), middle(256, 256);
    PressOnWindow(Qt::LeftButton, middle);
    ReleaseOnWindow(Qt::LeftButton, middle);
    QVERIFY2(Cell(33, 33) != 0, "a press on the board edits it");

    const struct {
        QPoint held, at;
        Qt::MouseButton button;
    } presses[] = {
        {nearLeft, {530, 100}, Qt::RightButton},  {nearLeft, {515, 200}, Qt::MiddleButton},
        {middle, {512, 0}, Qt::RightButton},      {middle, {0, 512}, Qt::RightButton},
        {middle, {-1, 100}, Qt::RightButton},     {middle, {100, -1}, Qt::MiddleButton},
        {middle, {-9, 300}, Qt::RightButton},     {middle, {300, -9}, Qt::RightButton},
        {middle, {-100, -100}, Qt::MiddleButton}, {middle, {600, 600}, Qt::RightButton},
    };
    for (const auto& p : presses) {
        PressOnWindow(Qt::LeftButton, p.held);
        const std::vector<std::uint8_t> before = BoardBytes();
        PressOnWindow(p.button, p.at);
        const QByteArray where = QString("(%1, %2)").arg(p.at.x()).arg(p.at.y()).toUtf8();
        QVERIFY2(BoardBytes() == before, where.constData());
        ReleaseOnWindow(p.button, p.at);
        ReleaseOnWindow(Qt::LeftButton, p.held);
    }
    for (int k = 0; k <= 65; ++k) {
        QCOMPARE(Cell(k, 0), 0);
        QCOMPARE(Cell(k, 65), 0);
        QCOMPARE(Cell(0, k), 0);
        QCOMPARE(Cell(65, k), 0);
    }
}

void MainWindowTest::speedFollowsTheTrackBar()
{
    FormsFixture forms;
    const struct {
        int position, interval;
    } cases[] = {
        {2, 500}, {3, 333}, {7, 142}, {10, 100}, {25, 40}, {50, 20}, {1, 1000},
    };
    for (const auto& c : cases) {
        Find<QSlider>(Form1, "TSpeedTrackbar")->setValue(c.position);
        QCOMPARE(Find<QTimer>(Form1, "SimulationTimer")->interval(), c.interval);
    }
    QCOMPARE(Find<QTimer>(Form1, "SimulationTimer")->timerType(), Qt::PreciseTimer);

    // The arrow keys move the track bar, which holds the focus.
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Find<QSlider>(Form1, "TSpeedTrackbar")));
    QTest::keyClick(Find<QSlider>(Form1, "TSpeedTrackbar"), Qt::Key_Right);
    QCOMPARE(Find<QTimer>(Form1, "SimulationTimer")->interval(), 500);
}

void MainWindowTest::runCommandSwitchesFourControlsBothWays()
{
    FormsFixture forms;
    for (int round = 0; round < 2; ++round) {
        Find<QAction>(Form1, "Uruchomsymulacj1")->trigger();
        QVERIFY(Form1->Session().Running());
        QVERIFY(Find<QTimer>(Form1, "SimulationTimer")->isActive());
        QVERIFY(Find<QAction>(Form1, "Uruchomsymulacj1")->isChecked());
        QVERIFY(!Find<QAction>(Form1, "Wykonajjedenkroksymulacji1")->isEnabled());
        QVERIFY(!Find<QToolButton>(Form1, "BtnStep")->isEnabled());
        QCOMPARE(IconKey(Find<QToolButton>(Form1, "BtnPlay")), IconKey(Find<QToolButton>(Form1, "BtnIconHolder_Stop")));

        QTest::mouseClick(Find<QToolButton>(Form1, "BtnPlay"), Qt::LeftButton);
        QVERIFY(!Form1->Session().Running());
        QVERIFY(!Find<QTimer>(Form1, "SimulationTimer")->isActive());
        QVERIFY(!Find<QAction>(Form1, "Uruchomsymulacj1")->isChecked());
        QVERIFY(Find<QAction>(Form1, "Wykonajjedenkroksymulacji1")->isEnabled());
        QVERIFY(Find<QToolButton>(Form1, "BtnStep")->isEnabled());
        QCOMPARE(IconKey(Find<QToolButton>(Form1, "BtnPlay")), IconKey(Find<QToolButton>(Form1, "BtnIconHolder_Play")));
    }
}

void MainWindowTest::newStopsAndClearsButKeepsTheStatusBar()
{
    FormsFixture forms;
    CLifeSimulation& engine = Form1->Session().Engine();
    for (int column = 10; column <= 12; ++column)
        engine.SetCell(column, 10, CellEdit::Live);
    engine.SetSurviveRule("1");
    Form1->Session().Step();
    const QString shown[3] = {PanelText(0), PanelText(1), PanelText(2)};

    Find<QSlider>(Form1, "TSpeedTrackbar")->setValue(50);
    Find<QAction>(Form1, "Uruchomsymulacj1")->trigger();
    QTest::mouseClick(Find<QToolButton>(Form1, "BtnNew"), Qt::LeftButton);

    QVERIFY(!Form1->Session().Running());
    QVERIFY(!Find<QTimer>(Form1, "SimulationTimer")->isActive());
    QCOMPARE(engine.GetSurviveRule(), std::string("23"));
    QCOMPARE(engine.GetBirthRule(), std::string("3"));
    for (int column = 9; column <= 13; ++column)
        for (int row = 9; row <= 11; ++row)
            QCOMPARE(Cell(column, row), 0);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(PanelText(i), shown[i]);
    QCOMPARE(Find<QTimer>(Form1, "SimulationTimer")->interval(), 20); // the speed stays

    Find<QAction>(Form1, "Wykonajjedenkroksymulacji1")->trigger();
    QCOMPARE(PanelText(0), QString("Pokolenie: 1"));
}

void MainWindowTest::colourCommandSwitchesModeCheckMarkAndPicture()
{
    FormsFixture forms;
    Find<QAction>(Form1, "Kolory1")->trigger();
    QCOMPARE(Form1->GetDisplayMode(), DisplayMode::Colour);
    QVERIFY(Find<QAction>(Form1, "Kolory1")->isChecked());
    QCOMPARE(IconKey(Find<QToolButton>(Form1, "BtnColorChange")),
             IconKey(Find<QToolButton>(Form1, "BtnIconHolder_NoColor")));

    QTest::mouseClick(Find<QToolButton>(Form1, "BtnColorChange"), Qt::LeftButton);
    QCOMPARE(Form1->GetDisplayMode(), DisplayMode::BlackWhite);
    QVERIFY(!Find<QAction>(Form1, "Kolory1")->isChecked());
    QCOMPARE(IconKey(Find<QToolButton>(Form1, "BtnColorChange")),
             IconKey(Find<QToolButton>(Form1, "BtnIconHolder_Color")));
}

void MainWindowTest::rulesCommandStopsTheSimulationForGood()
{
    FormsFixture forms;
    Find<QAction>(Form1, "Uruchomsymulacj1")->trigger();
    bool runningWhileOpen = true;
    WhenModalShown([&](QWidget* dialog) {
        QCOMPARE(dialog, static_cast<QWidget*>(SettingsForm));
        runningWhileOpen = Form1->Session().Running();
    });
    QTest::mouseClick(Find<QToolButton>(Form1, "BtnModifyRules"), Qt::LeftButton);
    QVERIFY(!runningWhileOpen);
    QVERIFY(!Form1->Session().Running());
    QVERIFY(!Find<QTimer>(Form1, "SimulationTimer")->isActive());
}

void MainWindowTest::aboutKeepsTheSimulationRunning()
{
    FormsFixture forms;
    Find<QSlider>(Form1, "TSpeedTrackbar")->setValue(50);
    Find<QAction>(Form1, "Uruchomsymulacj1")->trigger();
    // The About window stays open until three generations have passed
    // behind it, or the time is up; the assertion below tells which.
    WhenModalShown(
        [](QWidget*) { (void)QTest::qWaitFor([] { return Form1->Session().Engine().GetGeneration() >= 3; }, 5000); });
    Find<QAction>(Form1, "OGrze2")->trigger();
    QVERIFY(Form1->Session().Running());
    QVERIFY2(Form1->Session().Engine().GetGeneration() >= 3, "generations advance behind the About window");
}

void MainWindowTest::insertModeStampsInsteadOfToggling()
{
    FormsFixture forms;
    Form1->SetInsertMode(true);
    QCOMPARE(Find<QWidget>(Form1, "DrawArea")->cursor().shape(), Qt::CrossCursor);
    QVERIFY(Form1->Session().InsertMode());
    QTest::mouseClick(Find<QWidget>(Form1, "DrawArea"), Qt::LeftButton, {}, QPoint(100, 50));
    QCOMPARE(Cell(13, 7), 0); // no toggle in insert mode
    Form1->SetInsertMode(false);
    QCOMPARE(Find<QWidget>(Form1, "DrawArea")->cursor().shape(), Qt::ArrowCursor);
}

void MainWindowTest::spritePictureFailuresAreReportedOnce_data()
{
    QTest::addColumn<int>("sprite");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << int(FormsFixture::Sprite::Missing) << "Nie ma takiego pliku";
    QTest::newRow("corrupt") << int(FormsFixture::Sprite::Corrupt) << "BMP";
    QTest::newRow("directory") << int(FormsFixture::Sprite::Directory) << "katalog";
}

void MainWindowTest::spritePictureFailuresAreReportedOnce()
{
    QFETCH(int, sprite);
    QFETCH(QString, reason);
    FormsFixture forms(static_cast<FormsFixture::Sprite>(sprite));
    QCOMPARE(forms.Errors().size(), size_t(1));
    const QString message = QString::fromStdString(forms.Errors()[0]);
    QVERIFY2(message.contains(forms.Path("pacman.bmp")), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));

    // The window works with an empty picture.
    QCOMPARE(Form1->Session().SpriteWidth(), 0);
    QCOMPARE(Form1->GetDisplayMode(), DisplayMode::BlackWhite);
    QTest::mouseClick(Find<QWidget>(Form1, "DrawArea"), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(Cell(3, 3) != 0);
    Find<QAction>(Form1, "Wykonajjedenkroksymulacji1")->trigger();
    QCOMPARE(PanelText(0), QString("Pokolenie: 1"));
    QCOMPARE(forms.Errors().size(), size_t(1));
}

void MainWindowTest::boardIsDrawnInBothDisplayModes()
{
    FormsFixture forms;
    Form1->Session().Engine().GetBoard()[static_cast<std::size_t>(Form1->Session().Engine().CellIndex(2, 3))] = 2;
    QImage image = Grab();
    QCOMPARE(image.size(), QSize(512, 512));
    QCOMPARE(image.pixel(10, 18), qRgb(0, 0, 0));       // inside cell (2,3)
    QCOMPARE(image.pixel(20, 18), qRgb(255, 255, 255)); // dead cell (3,3)
    QCOMPARE(image.pixel(16, 20), qRgb(0, 0, 0));       // grid line x = 16

    Find<QAction>(Form1, "Kolory1")->trigger();
    image = Grab();
    QCOMPARE(image.pixel(10, 18), qRgb(0, 128, 0)); // colour 2 is green
    QCOMPARE(image.pixel(20, 18), qRgb(255, 255, 255));
}

void MainWindowTest::exitClosesTheWindow()
{
    FormsFixture forms;
    Form1->show();
    bool closed = false;
    QObject::connect(Form1, &TForm1::Closed, [&] { closed = true; });
    Find<QAction>(Form1, "Koniec1")->trigger();
    QVERIFY(closed);
    QVERIFY(!Form1->isVisible());
}

PLATFORM_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
