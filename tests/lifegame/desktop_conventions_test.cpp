// The four windows of lifegame at the keyboard and the mouse wheel: their
// captions as the window system receives them, where the focus starts,
// which button Enter and Esc press, and which controls the wheel changes.

#include "FormsFixture.h"
#include "TestMain.h"

#include "ErrorHandler.h"
#include "Forms.h"
#include "Unit1.h"
#include "about.h"
#include "settings.h"
#include "shapelib.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

using namespace lifegame;

namespace {

enum class Window { Main, Rules, ShapeTool, About };

QWidget* Get(Window window)
{
    switch (window) {
    case Window::Main: return Form1;
    case Window::Rules: return SettingsForm;
    case Window::ShapeTool: return ShapeToolForm;
    case Window::About: return AboutForm;
    }
    return nullptr;
}

// Opens the window the way the main window's commands do, the modal ones
// without blocking, and waits until it is active.
void Open(Window window)
{
    switch (window) {
    case Window::Main: break;
    case Window::Rules: SettingsForm->open(); break;
    case Window::ShapeTool: Find<QAction>(Form1, "Wstawksztat1")->trigger(); break;
    case Window::About: AboutForm->open(); break;
    }
    QVERIFY(QTest::qWaitForWindowActive(Get(window)));
}

void WriteData(const FormsFixture& forms)
{
    forms.WriteFile("rules.txt", "Standard 23 3\nHigh_Life 23 36\n");
    forms.WriteFile("shapelist.txt", "Szybowiec glider.shp\nKreska line_2.shp\n");
    QDir(forms.Path("")).mkdir("shapes");
    forms.WriteFile("shapes/glider.shp", "3 3\n.*.\n..*\n***\n");
    forms.WriteFile("shapes/line_2.shp", "2 1\n**\n");
}

QWidget* Control(Window window, const char* name) { return Find<QWidget>(Get(window), name); }

// A turn of the wheel over the middle of the control, delivered as the
// window system delivers it: to the widget under the pointer, spontaneous,
// so that Qt may pass it on to the parents or hand out the focus.
void TurnWheel(QWidget* control, int delta)
{
    const QPoint middle = control->rect().center();
    QWidget* under = control->childAt(middle);
    QWidget* target = under != nullptr ? under : control;
    const QPointF local = target->mapFrom(control, middle);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(target, &wheel);
}

// What the wheel can change: the entry of a list, the position of a slider.
int Value(QWidget* control)
{
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentIndex();
    return qobject_cast<QSlider*>(control)->value();
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowsShowTheirExactCaptionAndFocusTheirFirstControl_data();
    void windowsShowTheirExactCaptionAndFocusTheirFirstControl();
    void enterAndEscPressTheRightButton_data();
    void enterAndEscPressTheRightButton();
    void wheelChangesOnlyAFocusedControl_data();
    void wheelChangesOnlyAFocusedControl();
};

void DesktopTest::initTestCase() { NameApplication(); }

void DesktopTest::windowsShowTheirExactCaptionAndFocusTheirFirstControl_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("firstControl");

    QTest::newRow("main window") << Window::Main << "Gra \"Life\""
                                 << "TSpeedTrackbar";
    QTest::newRow("rules dialog") << Window::Rules << "Ustawienia"
                                  << "SaveBtn";
    QTest::newRow("shape tool") << Window::ShapeTool << "Wstaw kształt"
                                << "ShapeList";
    QTest::newRow("About window") << Window::About << "O Grze"
                                  << "BitBtn1";
}

void DesktopTest::windowsShowTheirExactCaptionAndFocusTheirFirstControl()
{
    QFETCH(Window, window);
    QFETCH(QString, caption);
    QFETCH(QString, firstControl);

    FormsFixture forms;
    WriteData(forms);
    Open(window);
    QWidget* shown = Get(window);
    QVERIFY(shown->windowHandle() != nullptr);
    QCOMPARE(shown->windowHandle()->title(), caption);
    // The window system appends an application display name, when one is
    // set, to every caption that does not end with it.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QTRY_COMPARE(QApplication::focusWidget(), Control(window, firstControl.toLatin1().constData()));

    // The launcher entry and the name on message boxes stay.
    QCOMPARE(QGuiApplication::desktopFileName(), QString("org.example.lifegame"));
    QCOMPARE(platform::ApplicationTitle(), QString("Gra \"Life\""));
}

void DesktopTest::enterAndEscPressTheRightButton_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("insertMode");
    QTest::addColumn<bool>("rulesSaved");

    const int enter = Qt::Key_Return;
    const int esc = Qt::Key_Escape;
    // Enter presses the focused push button...
    QTest::newRow("shape tool, Enter on Anuluj") << Window::ShapeTool << "BitBtn1" << enter << false << false << false;
    QTest::newRow("shape tool, Enter on Wstaw") << Window::ShapeTool << "BitBtn2" << enter << true << true << false;
    QTest::newRow("rules, Enter on Anuluj") << Window::Rules << "DropBtn" << enter << false << false << false;
    QTest::newRow("rules, Enter on Zapisz") << Window::Rules << "SaveBtn" << enter << false << false << true;
    QTest::newRow("About, Enter on Zamknij") << Window::About << "BitBtn1" << enter << false << false << false;
    // ...and elsewhere the window's default button.
    QTest::newRow("shape tool, Enter in the list")
        << Window::ShapeTool << "ShapeList" << enter << true << true << false;
    QTest::newRow("rules, Enter in a field") << Window::Rules << "StayAliveRule" << enter << false << false << true;
    QTest::newRow("rules, Enter in the list") << Window::Rules << "RulesList" << enter << false << false << true;
    // Esc presses the cancel button, where there is one.
    QTest::newRow("shape tool, Esc") << Window::ShapeTool << "BitBtn2" << esc << false << false << false;
    QTest::newRow("rules, Esc") << Window::Rules << "SaveBtn" << esc << false << false << false;
    QTest::newRow("About, Esc") << Window::About << "BitBtn1" << esc << true << false << false;
}

void DesktopTest::enterAndEscPressTheRightButton()
{
    QFETCH(Window, window);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, staysOpen);
    QFETCH(bool, insertMode);
    QFETCH(bool, rulesSaved);

    FormsFixture forms;
    WriteData(forms);
    Open(window);
    // Insert mode on beforehand when Esc is to switch it off.
    Form1->SetInsertMode(window == Window::ShapeTool && key == Qt::Key_Escape);
    Find<QLineEdit>(SettingsForm, "StayAliveRule")->setText("1");
    QWidget* control = Control(window, focus.toLatin1().constData());
    control->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), control);

    QTest::keyClick(control, Qt::Key(key));

    QCOMPARE(Get(window)->isVisible(), staysOpen);
    QCOMPARE(Form1->Session().InsertMode(), insertMode);
    QCOMPARE(Form1->Session().Engine().GetSurviveRule(), std::string(rulesSaved ? "1" : "23"));
    if (Get(window)->isVisible())
        Get(window)->close();
}

void DesktopTest::wheelChangesOnlyAFocusedControl_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focused");

    QTest::newRow("rules list") << Window::Rules << "RulesList" << false;
    QTest::newRow("rules list, focused") << Window::Rules << "RulesList" << true;
    QTest::newRow("shape list") << Window::ShapeTool << "ShapeList" << false;
    QTest::newRow("shape list, focused") << Window::ShapeTool << "ShapeList" << true;
    QTest::newRow("track bar") << Window::Main << "TSpeedTrackbar" << false;
    QTest::newRow("track bar, focused") << Window::Main << "TSpeedTrackbar" << true;
}

void DesktopTest::wheelChangesOnlyAFocusedControl()
{
    QFETCH(Window, window);
    QFETCH(QString, name);
    QFETCH(bool, focused);

    FormsFixture forms;
    WriteData(forms);
    Find<QSlider>(Form1, "TSpeedTrackbar")->setValue(25);
    Open(window);
    Find<QLineEdit>(SettingsForm, "StayAliveRule")->setText("777");
    QWidget* control = Control(window, name.toLatin1().constData());
    // Elsewhere: another button, or the main window itself, whose track bar
    // is its only control.
    QWidget* elsewhere = window == Window::Main    ? static_cast<QWidget*>(Form1)
                         : window == Window::Rules ? static_cast<QWidget*>(Find<QPushButton>(SettingsForm, "SaveBtn"))
                                                   : static_cast<QWidget*>(Find<QPushButton>(ShapeToolForm, "BitBtn2"));
    QWidget* focus = focused ? control : elsewhere;
    focus->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    const int before = Value(control);

    TurnWheel(control, -120);

    QCOMPARE(Value(control) != before, focused);
    QCOMPARE(QApplication::focusWidget(), focus);
    // A pick from the rules list would have overwritten the typed rules.
    QCOMPARE(Find<QLineEdit>(SettingsForm, "StayAliveRule")->text(),
             QString(focused && window == Window::Rules ? "23" : "777"));
    if (Get(window)->isVisible() && window != Window::Main)
        Get(window)->close();
}

PLATFORM_TEST_MAIN(DesktopTest)
#include "desktop_conventions_test.moc"
