// The Morse window, driven offscreen. Sounds go to a recording sink instead of
// the output device, together with what the window showed at that moment.
#include "morse.h"

#include "Sound.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <memory>
#include <utility>

using namespace morsegen;

namespace {

// One PlaySound call as the window made it.
struct PlayedSound {
    // The name as passed to the sink, without a folder, such as dot.wav.
    QString FileName;
    // State of the conversion button at the moment of the call; it has to be false while sounds
    // play.
    bool ButtonEnabled;
    // Text of the code field at that moment. Tests that look only at the button leave it empty.
    QString CodeOnScreen;
};

// Remembers the text a field had when it was last painted.
class PaintWatcher : public QObject {
public:
    // The watcher installs itself as an event filter, so it sees the field's events before the
    // field does. The field is only borrowed.
    explicit PaintWatcher(QLineEdit* field) : field(field) { field->installEventFilter(this); }
    QString painted;

protected:
    // Runs before the field handles its paint event, so the text stored is the one about to be
    // drawn. Text that was set but not yet painted does not show up in painted, which is what lets
    // a test tell the two apart.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == field && event->type() == QEvent::Paint)
            painted = field->text();
        // False passes the event on; true would swallow it and the field would never be drawn.
        return false;
    }

private:
    QLineEdit* field;
};

// Input the user makes while the window is blocked: the window system holds
// it and hands it to the window, in order, once the window reads its events
// again. The window picks the control: the one under the pointer for a
// click, the focused one for a key.
void PostUserInput(QWindow* window, QEvent* event)
{
    // Marks the event as coming from the window system rather than from the program, which Qt
    // tells apart when it delivers input.
    QSpontaneKeyEvent::setSpontaneous(event);
    // The event queue takes ownership and deletes the event after delivery, so the event must come
    // from new.
    QCoreApplication::postEvent(window, event);
}

// The point is in window coordinates. The release names the left button as the one that changed
// but lists no button as still held, as a real release does.
void PostClick(QWindow* window, QPoint at)
{
    const QPointF global = window->mapToGlobal(at);
    PostUserInput(
        window, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    PostUserInput(
        window, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Posts a press and a release for each character, and nothing for an empty string.
void PostTyping(QWindow* window, const QString& text)
{
    for (QChar character : text) {
        // Qt's key codes for letters are those of the capitals: for a the key is 0x41, Qt::Key_A,
        // while the event's text stays a lowercase a.
        const int key = character.toUpper().unicode();
        PostUserInput(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, character));
        PostUserInput(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, character));
    }
}

// The visible text of a control, whichever property holds it. Radio buttons, check boxes and push
// buttons share the QAbstractButton branch; other widgets give an empty string.
QString Caption(QWidget* widget)
{
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return field->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return {};
}

} // namespace

// Each test gets a fresh window and an empty list of sounds from init. Tests that need more than
// the list replace the sink with their own, and cleanup removes whichever sink is set. The sinks
// capture locals of the test by reference, so they must not be called once the test function has
// returned.
class MorseWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // QtTest calls a slot ending in _data first to fill the table, then runs the slot of the same
    // name without that ending once for each row, with init and cleanup around each run.
    void controlsAreLaidOut_data();
    void controlsAreLaidOut();
    void windowStartsAsLaidOut();
    void fontsCoverPolishLetters();
    void tabVisitsControlsInOrder();
    void tabEntersTheSeparatorGroupOnTheCheckedButton_data();
    void tabEntersTheSeparatorGroupOnTheCheckedButton();
    void enterPressesOnlyTheFocusedButton_data();
    void enterPressesOnlyTheFocusedButton();
    void conversion_data();
    void conversion();
    void optionsAndCodeFieldAreOnlyReadByConversion();
    void conversionBeforeTextFieldHadFocusStillEncodes();
    void fullAlphabetEncodesSignsProsignsAndPolishLetters();
    void longTextIsEncodedWhole();
    void keyboardFocusStaysOnConversionButton();
    void clicksDuringPlaybackAreDropped();
    void inputDuringPlaybackReachesItsTarget_data();
    void inputDuringPlaybackReachesItsTarget();
    void eachCharacterGivesOneSeparator_data();
    void eachCharacterGivesOneSeparator();
    void failedSoundDeviceIsTriedAgainOnNextConversion();
    void closeButtonAndAltKCloseWindow_data();
    void closeButtonAndAltKCloseWindow();
    void codeOfPlayedCharacterIsSelected();
    void windowAnswersWhilePlayingAndCloseStopsTheSound_data();
    void windowAnswersWhilePlayingAndCloseStopsTheSound();

private:
    void ShowActive();
    // Looks a control up by object name and type. A missing one ends the whole program through
    // qFatal, so callers use the result without a null check. A base class also works:
    // Find<QWidget> finds a control of any kind.
    template <class Widget>
    Widget* Find(const char* name) const
    {
        auto* widget = form->findChild<Widget*>(name);
        if (!widget)
            qFatal("no control named %s", name);
        return widget;
    }

    std::unique_ptr<TForm1> form;
    // Filled by the sinks in the order of the calls, and emptied by init.
    QList<PlayedSound> played;
};

void MorseWindowTest::init()
{
    form = std::make_unique<TForm1>();
    played.clear();
    // The sink looks the controls up at each call instead of keeping pointers, so it records their
    // state at the moment of the sound.
    platform::SetSoundSink([this](const std::string& fileName) {
        played.append({QString::fromStdString(fileName), Find<QPushButton>("Btn_Text2Morse")->isEnabled(),
                       Find<QLineEdit>("Edit_Morse")->text()});
    });
}

void MorseWindowTest::cleanup()
{
    // The sink goes first, because it reaches into the form that the next line destroys.
    platform::SetSoundSink({});
    form.reset();
}

// Tests of focus and keys need this: without an active window QApplication::focusWidget() is null
// and hasFocus() is false, whatever control was given the focus.
void MorseWindowTest::ShowActive()
{
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void MorseWindowTest::controlsAreLaidOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    // The row is named after the control, so a failure tells which one is out of place. The
    // geometry is relative to the parent given beside it.
    auto row = [](const char* name, const char* parent, QRect geometry, const char* caption) {
        QTest::newRow(name) << QString(name) << QString(parent) << geometry << QString::fromUtf8(caption);
    };
    row("Edit_Text", "Form1", {16, 24, 321, 73}, "Tekst");
    row("Edit_Morse", "Form1", {16, 144, 321, 73}, "- . -.- ... -");
    row("GroupBox1", "Form1", {360, 8, 201, 145}, "Opcje");
    // This frame is a sibling of the two radio buttons, not their parent: all three lie in
    // GroupBox1, and the buttons only appear to be inside the frame.
    row("RadioGroup1", "GroupBox1", {8, 24, 185, 73}, "Oddziel znaki:");
    row("Radio_SepSpace", "GroupBox1", {16, 48, 153, 17}, "Spacjami, np. --- .--- - .---");
    row("Radio_SepSlash", "GroupBox1", {16, 72, 161, 17}, "Znakiem '/', np. ---/.---/-/.---//");
    row("Chb_Sound", "GroupBox1", {8, 104, 145, 25}, "Odtwórz dźwięk");
    row("Btn_Text2Morse", "Form1", {120, 104, 113, 33}, "Tekst -> Morse");
    row("ExitBtn", "Form1", {400, 176, 113, 41}, "&Koniec");
    row("GroupBox3", "Form1", {8, 8, 337, 225}, "");
}

void MorseWindowTest::controlsAreLaidOut()
{
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    // Looked up as a plain QWidget, since the rows mix fields, frames and buttons.
    auto* widget = Find<QWidget>(name.toLatin1().constData());
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    QCOMPARE(Caption(widget), caption);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button) {
        // Fields and frames must match to the pixel; only buttons get the leeway below.
        QCOMPARE(widget->geometry(), geometry);
        return;
    }
    // A button may be wider than laid out, so that a stand-in font wider
    // than the original does not cut its caption off.
    QCOMPARE(widget->pos(), geometry.topLeft());
    QCOMPARE(widget->height(), geometry.height());
    QVERIFY(widget->width() >= geometry.width());
    QVERIFY2(button->sizeHint().width() <= widget->width(), "caption cut off");
    // A widened radio button must still end inside the frame drawn around it. The frame's last
    // pixel column is 8 + 185 - 1 = 192, so Radio_SepSlash, which starts at 16, may grow from 161
    // to at most 176 pixels.
    if (name.startsWith("Radio_"))
        QVERIFY(widget->geometry().right() < Find<QWidget>("RadioGroup1")->geometry().right());
}

void MorseWindowTest::windowStartsAsLaidOut()
{
    QCOMPARE(form->windowTitle(), QString("Morse Code Generator - Kestrin"));
    // Equal minimum and maximum sizes keep the user from resizing the window, which matters
    // because the controls have fixed positions.
    QCOMPARE(form->minimumSize(), QSize(564, 235));
    QCOMPARE(form->maximumSize(), QSize(564, 235));
    QVERIFY(Find<QRadioButton>("Radio_SepSpace")->isChecked());
    QVERIFY(!Find<QRadioButton>("Radio_SepSlash")->isChecked());
    QVERIFY(!Find<QCheckBox>("Chb_Sound")->isChecked());
    QVERIFY(Find<QPushButton>("Btn_Text2Morse")->isEnabled());
    QVERIFY(!Find<QPushButton>("ExitBtn")->icon().isNull());

    // The empty frame lies behind the fields and the conversion button.
    const QObjectList& children = form->children();
    // Qt stacks sibling widgets in the order of the list of children, later ones on top. A frame
    // with a higher index would cover the controls and take their clicks.
    const auto indexOf = [&](const char* name) { return children.indexOf(Find<QWidget>(name)); };
    QVERIFY(indexOf("GroupBox3") < indexOf("Edit_Text"));
    QVERIFY(indexOf("GroupBox3") < indexOf("Btn_Text2Morse"));
}

void MorseWindowTest::fontsCoverPolishLetters()
{
    const QString polish = QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    for (const char* name : {"Edit_Text", "Edit_Morse", "Chb_Sound"}) {
        const QFont font = Find<QWidget>(name)->font();
        // The size is set in pixels, not points, so text takes the same room whatever the screen's
        // resolution.
        QCOMPARE(font.pixelSize(), 11);
        const QFontMetrics metrics(font);
        for (QChar letter : polish)
            QVERIFY2(metrics.inFont(letter), qPrintable(QString("%1 lacks %2").arg(name, letter)));
    }
    // QFontInfo describes the font that was really found, while QFont only holds the one asked
    // for, so this also catches a proportional substitute.
    QVERIFY(QFontInfo(Find<QLineEdit>("Edit_Text")->font()).fixedPitch());
    QVERIFY(QFontInfo(Find<QLineEdit>("Edit_Morse")->font()).fixedPitch());
}

void MorseWindowTest::tabVisitsControlsInOrder()
{
    ShowActive();
    QTRY_VERIFY(Find<QLineEdit>("Edit_Text")->hasFocus());
    // A radio group takes one Tab stop, on its selected button.
    const char* order[] = {"Edit_Morse", "Radio_SepSpace", "Chb_Sound", "Btn_Text2Morse", "ExitBtn", "Edit_Text"};
    // Six presses go once round the window and end on the field they started from. Radio_SepSlash
    // is not among the stops.
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
    }
}

void MorseWindowTest::tabEntersTheSeparatorGroupOnTheCheckedButton_data()
{
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("lands");

    // In each row the control in the last column is where one key press from the second column
    // must land. Going backwards, Shift+Tab from Chb_Sound has to reach the checked button even
    // when it is the first of the two.
    QTest::newRow("Tab in, slash checked") << "Radio_SepSlash"
                                           << "Edit_Morse" << false << "Radio_SepSlash";
    QTest::newRow("Shift+Tab in, slash checked") << "Radio_SepSlash"
                                                 << "Chb_Sound" << true << "Radio_SepSlash";
    QTest::newRow("Shift+Tab in, space checked") << "Radio_SepSpace"
                                                 << "Chb_Sound" << true << "Radio_SepSpace";
    QTest::newRow("Tab out, slash checked") << "Radio_SepSlash"
                                            << "Radio_SepSlash" << false << "Chb_Sound";
    QTest::newRow("Shift+Tab out, slash checked") << "Radio_SepSlash"
                                                  << "Radio_SepSlash" << true << "Edit_Morse";
}

void MorseWindowTest::tabEntersTheSeparatorGroupOnTheCheckedButton()
{
    QFETCH(QString, checked);
    QFETCH(QString, from);
    QFETCH(bool, backwards);
    QFETCH(QString, lands);

    ShowActive();
    auto* selected = Find<QRadioButton>(checked.toLatin1().constData());
    // A real click, so the button becomes checked and takes the focus in the same way as for a
    // user.
    QTest::mouseClick(selected, Qt::LeftButton);
    // The other button pressed and the pointer released off it: it took the
    // focus last, but the selection stayed.
    auto* other = Find<QRadioButton>(checked == "Radio_SepSpace" ? "Radio_SepSlash" : "Radio_SepSpace");
    QTest::mousePress(other, Qt::LeftButton);
    QTest::mouseRelease(other, Qt::LeftButton, Qt::NoModifier, QPoint(-10, -10));
    // Confirms the setup: focus and selection now sit on different buttons. If they did not, the
    // test could pass even when Tab goes to the button focused last.
    QVERIFY(other->hasFocus() && selected->isChecked());
    auto* start = Find<QWidget>(from.toLatin1().constData());
    // For the rows that leave the group, start is the checked button itself, so the focus first
    // moves back to it from the other one.
    start->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), start);

    if (backwards)
        QTest::keyClick(start, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(start, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), lands);

    // Space where the focus landed keeps the separator.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Where the focus landed outside the group, Space toggles the sound option or types a blank
    // into the code field, and neither may change the separator.
    QVERIFY(selected->isChecked());
}

void MorseWindowTest::enterPressesOnlyTheFocusedButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<bool>("closes");

    // The column was declared as int, and QtTest requires the type streamed in to match, hence the
    // cast from Qt::Key.
    QTest::newRow("Enter on Tekst -> Morse") << "Btn_Text2Morse" << int(Qt::Key_Return) << true << false;
    QTest::newRow("keypad Enter on Tekst -> Morse") << "Btn_Text2Morse" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Enter on Koniec") << "ExitBtn" << int(Qt::Key_Return) << false << true;
    // No default and no cancel button: elsewhere Enter and Esc do nothing.
    QTest::newRow("Enter in the text field") << "Edit_Text" << int(Qt::Key_Return) << false << false;
    QTest::newRow("keypad Enter in the text field") << "Edit_Text" << int(Qt::Key_Enter) << false << false;
    QTest::newRow("Enter on the sound option") << "Chb_Sound" << int(Qt::Key_Return) << false << false;
    QTest::newRow("Esc in the text field") << "Edit_Text" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Esc on Tekst -> Morse") << "Btn_Text2Morse" << int(Qt::Key_Escape) << false << false;
}

void MorseWindowTest::enterPressesOnlyTheFocusedButton()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, converts);
    QFETCH(bool, closes);

    ShowActive();
    // A default button would answer Enter pressed in a text field, so no push button may be one.
    for (auto* button : form->findChildren<QPushButton*>())
        QVERIFY(!button->isDefault());
    auto* control = Find<QWidget>(focus.toLatin1().constData());
    control->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), control);

    // The Enter key of the keypad arrives with the keypad modifier set, unlike Return on the main
    // keyboard.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(control, Qt::Key(key), modifiers);

    // The two strings differ only in the last blank. The window starts with the code of Tekst
    // without a separator at its end, and a conversion writes one after each character, so the
    // blank proves that the conversion ran.
    QCOMPARE(Find<QLineEdit>("Edit_Morse")->text(), QString(converts ? "- . -.- ... - " : "- . -.- ... -"));
    QCOMPARE(!form->isVisible(), closes);
}

void MorseWindowTest::conversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("slash");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("files");

    // A character sounds its dots and dashes, then one silent file for its separator. E is
    // therefore dot.wav and silentdot.wav.
    QTest::newRow("E, space") << "E" << false << true << ". " << QStringList{"dot.wav", "silentdot.wav"};
    QTest::newRow("TE, slash") << "TE" << true << true << "-/./"
                               << QStringList{"dash.wav", "silentdot.wav", "dot.wav", "silentdot.wav"};
    // The window's own table has no code for the question mark, so only its separator is left, on
    // screen and in sound.
    QTest::newRow("question mark") << "?" << false << true << " " << QStringList{"silentdot.wav"};
    // Only d has a code here. The other three letters leave a bare slash each, which gives / /
    // -../ / and, with three sounds for d, seven files.
    QTest::newRow("Polish word") << QString::fromUtf8("Łódź") << true << true << "//-..//"
                                 << QStringList{"silentdot.wav", "silentdot.wav", "dash.wav",     "dot.wav",
                                                "dot.wav",       "silentdot.wav", "silentdot.wav"};
    QTest::newRow("sound off") << "SOS" << false << false << "... --- ... " << QStringList{};
    QTest::newRow("empty text") << "" << false << true << "" << QStringList{};
}

void MorseWindowTest::conversion()
{
    QFETCH(QString, text);
    QFETCH(bool, slash);
    QFETCH(bool, sound);
    QFETCH(QString, code);
    QFETCH(QStringList, files);

    ShowActive();
    // Created after the window is shown, so it starts with an empty string and learns the text
    // from later paints.
    PaintWatcher codeField(Find<QLineEdit>("Edit_Morse"));
    QString paintedAtFirstSound;
    // Replaces the sink from init. It records the same things and, at the first sound only, what
    // had been painted by then: the code must be visible before the sound starts, not just set in
    // the field.
    platform::SetSoundSink([&](const std::string& fileName) {
        if (played.isEmpty())
            paintedAtFirstSound = codeField.painted;
        played.append({QString::fromStdString(fileName), Find<QPushButton>("Btn_Text2Morse")->isEnabled(),
                       Find<QLineEdit>("Edit_Morse")->text()});
    });
    Find<QLineEdit>("Edit_Text")->setText(text);
    (slash ? Find<QRadioButton>("Radio_SepSlash") : Find<QRadioButton>("Radio_SepSpace"))->setChecked(true);
    Find<QCheckBox>("Chb_Sound")->setChecked(sound);

    // The click returns only when the conversion and its sounds are over, so the results can be
    // checked right away.
    QTest::mouseClick(Find<QPushButton>("Btn_Text2Morse"), Qt::LeftButton);

    QCOMPARE(Find<QLineEdit>("Edit_Morse")->text(), code);
    QStringList playedFiles;
    for (const PlayedSound& sound : played) {
        playedFiles << sound.FileName;
        QVERIFY2(!sound.ButtonEnabled, "the button must stay disabled while sounds play");
        QCOMPARE(sound.CodeOnScreen, code);
    }
    QCOMPARE(playedFiles, files);
    // The rows without sounds never set paintedAtFirstSound, so there is nothing to compare.
    if (!played.isEmpty())
        QCOMPARE(paintedAtFirstSound, code);
    QVERIFY(Find<QPushButton>("Btn_Text2Morse")->isEnabled());
}

void MorseWindowTest::optionsAndCodeFieldAreOnlyReadByConversion()
{
    ShowActive();
    auto* code = Find<QLineEdit>("Edit_Morse");
    auto* button = Find<QPushButton>("Btn_Text2Morse");
    Find<QLineEdit>("Edit_Text")->setText("ET");
    button->click();
    QCOMPARE(code->text(), QString(". - "));

    // Options changed and the code typed over: nothing happens until the
    // next conversion, which replaces the typed code and never plays it.
    QTest::keyClicks(code, "--..--");
    Find<QRadioButton>("Radio_SepSlash")->click();
    Find<QCheckBox>("Chb_Sound")->click();
    // The typed signs land after the converted code because setting a line edit's text leaves the
    // cursor at its end.
    QCOMPARE(code->text(), QString(". - --..--"));
    QVERIFY(played.isEmpty());

    button->click();
    QCOMPARE(code->text(), QString("./-/"));
    // Two characters of one sound each plus a separator each: dot, silence, dash, silence. The six
    // typed signs would have added more.
    QCOMPARE(played.size(), 4);
}

void MorseWindowTest::conversionBeforeTextFieldHadFocusStillEncodes()
{
    // The window has not been shown, so no control has ever had the focus. The starting text Tekst
    // must be encoded all the same.
    Find<QPushButton>("Btn_Text2Morse")->click();
    QCOMPARE(Find<QLineEdit>("Edit_Morse")->text(), QString("- . -.- ... - "));
}

// Started with --alphabet=full, the window encodes what the command line
// does; the same text with the window's own table leaves those characters
// without a code.
void MorseWindowTest::fullAlphabetEncodesSignsProsignsAndPolishLetters()
{
    auto* code = Find<QLineEdit>("Edit_Morse");
    auto* button = Find<QPushButton>("Btn_Text2Morse");
    Find<QRadioButton>("Radio_SepSlash")->setChecked(true);
    Find<QLineEdit>("Edit_Text")->setText(QString::fromUtf8("Łódź?<SK>"));
    button->click();
    // Without the full alphabet <SK> is read as four characters: the brackets leave bare slashes,
    // while S and K get their own codes. The four slashes after -.. are those of d, ź, the
    // question mark and the opening bracket.
    QCOMPARE(code->text(), QString("//-..////.../-.-//"));

    form->SetAlphabet(morse::Alphabet::Full);
    button->click();
    // The same text now gives six codes, with <SK> read as a single sign.
    QCOMPARE(code->text(), QString(".-..-/---./-../--..-./..--../...-.-/"));
}

void MorseWindowTest::longTextIsEncodedWhole()
{
    // Longer than an edit field's usual limit of 32767 characters, in both
    // the text and the code field.
    const int length = 40000;
    Find<QLineEdit>("Edit_Text")->setText(QString(length, u'0'));
    Find<QPushButton>("Btn_Text2Morse")->click();
    // Checked first, because a text cut short on entry would also shorten the code and hide which
    // field was at fault.
    QCOMPARE(Find<QLineEdit>("Edit_Text")->text().size(), length);
    // Six characters for each zero, 240000 in all, so a limit on the code field would show even if
    // the text had fitted.
    QCOMPARE(Find<QLineEdit>("Edit_Morse")->text(), QString("----- ").repeated(length));
}

void MorseWindowTest::keyboardFocusStaysOnConversionButton()
{
    ShowActive();
    auto* button = Find<QPushButton>("Btn_Text2Morse");
    Find<QCheckBox>("Chb_Sound")->setChecked(true);
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());

    // A second Space must convert again, not reach the close button.
    QTest::keyClick(button, Qt::Key_Space);
    // Tekst makes 14 sounds: T, E and T have one sign each, K and S three, which is 9, plus 5
    // separators. The second conversion brings the count to 28.
    QTRY_COMPARE(played.size(), 14);
    QVERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    QTRY_COMPARE(played.size(), 28);
    // Still open, so the second Space did not press the close button.
    QVERIFY(form->isVisible());
}

void MorseWindowTest::clicksDuringPlaybackAreDropped()
{
    ShowActive();
    auto* button = Find<QPushButton>("Btn_Text2Morse");
    Find<QLineEdit>("Edit_Text")->setText("E");
    Find<QCheckBox>("Chb_Sound")->setChecked(true);
    // Counts the clicks that the button accepted, the one that starts the conversion included.
    QSignalSpy clicks(button, &QPushButton::clicked);
    bool clickedDuringPlayback = false;
    platform::SetSoundSink([&](const std::string& fileName) {
        played.append({QString::fromStdString(fileName), button->isEnabled(), {}});
        // The sink runs for both sounds of E, but only the first call may post the click.
        if (clickedDuringPlayback)
            return;
        // The user clicks again while the window is blocked: the click
        // waits in the event queue.
        clickedDuringPlayback = true;
        // Posted straight to the button in its own coordinates, so the click cannot end up on
        // another control.
        const QPointF centre = button->rect().center();
        const QPointF global = button->mapToGlobal(centre);
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    });

    button->click();
    // Whatever is still queued, the click made during playback included, is
    // delivered now.
    QCoreApplication::sendPostedEvents();
    // Gives leftovers in the queue a chance to start a second conversion before the counts are
    // taken.
    QCoreApplication::processEvents();
    // One click and two sounds, dot.wav and silentdot.wav: the late click neither reached the
    // button nor was kept for later.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(played.size(), 2);
    QVERIFY(button->isEnabled());
}

void MorseWindowTest::inputDuringPlaybackReachesItsTarget_data()
{
    QTest::addColumn<bool>("clickIntoText");
    QTest::addColumn<QString>("typedDuring");
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focused");

    // In both rows with a click the final text is the same, so it must not matter whether the
    // typing falls during playback or after it.
    QTest::newRow("click during, type after") << true << ""
                                              << "AB CD"
                                              << "SOS SOSAB CD"
                                              << "Edit_Text";
    QTest::newRow("click and type during, type after") << true << "AB"
                                                       << " CD"
                                                       << "SOS SOSAB CD"
                                                       << "Edit_Text";
    // Keys typed with no click were aimed at the button, which was disabled:
    // they reach nothing, and the button gets the focus back.
    QTest::newRow("type during, no click") << false << "A B"
                                           << ""
                                           << "SOS SOS"
                                           << "Btn_Text2Morse";
}

void MorseWindowTest::inputDuringPlaybackReachesItsTarget()
{
    QFETCH(bool, clickIntoText);
    QFETCH(QString, typedDuring);
    QFETCH(QString, typedAfter);
    QFETCH(QString, text);
    QFETCH(QString, focused);

    ShowActive();
    // The native window exists only once the form has been shown, so this must follow ShowActive.
    QWindow* window = form->windowHandle();
    auto* textField = Find<QLineEdit>("Edit_Text");
    auto* button = Find<QPushButton>("Btn_Text2Morse");
    // Long enough to play 25 sounds: each SOS has 9 signs and 3 separators, and the space between
    // them adds one more separator.
    textField->setText("SOS SOS");
    Find<QCheckBox>("Chb_Sound")->setChecked(true);
    QSignalSpy conversions(button, &QPushButton::clicked);
    bool inputMade = false;
    platform::SetSoundSink([&](const std::string& fileName) {
        played.append({QString::fromStdString(fileName), button->isEnabled(), {}});
        // Returns the old value and sets the flag, so the input is posted at the first sound only.
        if (std::exchange(inputMade, true))
            return;
        if (clickIntoText) {
            // Right of the text, so that the cursor goes to its end.
            PostClick(window, textField->mapTo(form.get(), QPoint(textField->width() - 8, 8)));
        }
        PostTyping(window, typedDuring);
    });

    QTest::mouseClick(button, Qt::LeftButton);
    // Sent to the window, not to a control, so the focus decides who gets the keys. Typing into
    // the field directly would pass even with the focus elsewhere.
    for (QChar character : typedAfter)
        QTest::keyClick(window, character.toLatin1());

    QCOMPARE(textField->text(), text);
    // In the row without a click the typed text contains a space, which would press the button if
    // it got there and make this 2.
    QCOMPARE(conversions.count(), 1);
    QCOMPARE(played.size(), 25);
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

void MorseWindowTest::eachCharacterGivesOneSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");

    // The text is given as UTF-16 so that combining marks and surrogate pairs reach the field
    // exactly as written, with no composing on the way.
    const auto row = [](const char* name, const char16_t* text, const char* code) {
        QTest::newRow(name) << QString::fromUtf16(text) << QString(code);
    };
    // Letters followed by combining accents, as pasted from some sources,
    // and the same letters composed.
    row("e ogonek decomposed", u"e\u0328", "/");
    row("e ogonek", u"\u0119", "/");
    // Six code points but four characters, so four slashes: one each for the first two letters,
    // one after -.. and one for the last.
    row("Łódź decomposed", u"\u0141o\u0301dz\u0301", "//-..//");
    row("Łódź", u"\u0141\u00F3d\u017A", "//-..//");
    row("Zażółć decomposed", u"Zaz\u0307o\u0301\u0142c\u0301", "--../.-/////");
    row("Zażółć", u"Za\u017C\u00F3\u0142\u0107", "--../.-/////");
    // A letter that composing splits in two (a composition exclusion), a
    // flag, an emoji with a skin tone and a family joined by ZWJ.
    row("Devanagari qa", u"\u0958", "/");
    // The two regional indicators make one flag and so one bare slash between the codes of A and
    // B.
    row("flag of Poland", u"A\U0001F1F5\U0001F1F1B", ".-//-.../");
    row("thumbs up, medium skin tone", u"\U0001F44D\U0001F3FD", "/");
    // Three emoji and two joiners count as one character: E gives ./ and the family a single
    // slash.
    row("family", u"E\U0001F468\u200D\U0001F469\u200D\U0001F467", ".//");
    // A combining mark on an ASCII letter takes its code away.
    row("q with acute", u"q\u0301", "/");
}

void MorseWindowTest::eachCharacterGivesOneSeparator()
{
    QFETCH(QString, text);
    QFETCH(QString, code);

    Find<QRadioButton>("Radio_SepSlash")->setChecked(true);
    Find<QLineEdit>("Edit_Text")->setText(text);
    Find<QPushButton>("Btn_Text2Morse")->click();
    QCOMPARE(Find<QLineEdit>("Edit_Morse")->text(), code);
}

void MorseWindowTest::failedSoundDeviceIsTriedAgainOnNextConversion()
{
    // The real output, through SDL's disk driver into a folder that is
    // missing at first: a headset that is plugged in only later.
    QTemporaryDir scratch;
    const QString recording = scratch.filePath("headset/played.raw");
    const QByteArray previousDriver = qgetenv("SDL_AUDIODRIVER");
    const QString previousDir = QDir::currentPath();
    // Runs on each way out, including the early return of a failed check. The sound is closed
    // first, while the driver's settings are still in place.
    const auto restore = qScopeGuard([&] {
        platform::CloseSound();
        qputenv("SDL_AUDIODRIVER", previousDriver);
        qunsetenv("SDL_DISKAUDIOFILE");
        QDir::setCurrent(previousDir);
    });
    // The sounds are named without a folder, so the real output needs the data folder as the
    // current directory.
    QDir::setCurrent(MORSEGEN_DATA_DIR);
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(recording));
    // An empty sink takes away the recording one set by init, and the sounds go to the real
    // output.
    platform::SetSoundSink({});
    Find<QLineEdit>("Edit_Text")->setText("E");
    Find<QCheckBox>("Chb_Sound")->setChecked(true);
    auto* button = Find<QPushButton>("Btn_Text2Morse");

    auto* failed = Find<QLabel>("Lbl_SoundFailed");
    button->click();
    QVERIFY(!QFileInfo::exists(recording));
    // The form is never shown in this test, so isVisible() would be false in any case. isVisibleTo
    // asks whether the label would show if the form did.
    QVERIFY2(failed->isVisibleTo(form.get()), "no sign in the window that the sound failed");
    QVERIFY(QDir(scratch.path()).mkdir("headset"));
    button->click();
    // Closes the device so that the recording is finished before its size is read.
    platform::CloseSound();
    QVERIFY2(QFileInfo(recording).size() > 0, "the second conversion did not try the device again");
    // The warning must go away again once a conversion has sounded.
    QVERIFY(!failed->isVisibleTo(form.get()));
}

void MorseWindowTest::closeButtonAndAltKCloseWindow_data()
{
    QTest::addColumn<bool>("useShortcut");
    QTest::newRow("click on Koniec") << false;
    QTest::newRow("Alt+K") << true;
}

void MorseWindowTest::closeButtonAndAltKCloseWindow()
{
    QFETCH(bool, useShortcut);
    ShowActive();
    // The K comes from the ampersand in the caption &Koniec. The key goes to the form, so the
    // shortcut has to work wherever the focus is.
    if (useShortcut)
        QTest::keyClick(form.get(), Qt::Key_K, Qt::AltModifier);
    else
        QTest::mouseClick(Find<QPushButton>("ExitBtn"), Qt::LeftButton);
    QTRY_VERIFY(!form->isVisible());
}

void MorseWindowTest::codeOfPlayedCharacterIsSelected()
{
    // Read on the window's own thread at each sound, as a screen reader
    // following the selection would find it.
    QStringList selected;
    // Called from a thread other than the window's: a blocking queued call waits for the
    // receiver's event loop and would deadlock on the same thread. It also means that the window
    // must keep handling events while it plays.
    platform::SetSoundSink([&](const std::string&) {
        QString now;
        QMetaObject::invokeMethod(
            form.get(), [&] { now = Find<QLineEdit>("Edit_Morse")->selectedText(); }, Qt::BlockingQueuedConnection);
        selected.append(now);
    });
    Find<QLineEdit>("Edit_Text")->setText("AT E");
    Find<QCheckBox>("Chb_Sound")->setChecked(true);
    Find<QPushButton>("Btn_Text2Morse")->click();

    // ".- -  . ": A's two sounds and its separator, T's sound and separator,
    // the space's lone separator (nothing to select), E's.
    QCOMPARE(Find<QLineEdit>("Edit_Morse")->text(), QString(".- -  . "));
    QCOMPARE(selected, QStringList({".-", ".-", ".-", "-", "-", "", ".", "."}));
    // Once the playing ends the selection is cleared, not left on the last character.
    QVERIFY(!Find<QLineEdit>("Edit_Morse")->hasSelectedText());
}

void MorseWindowTest::windowAnswersWhilePlayingAndCloseStopsTheSound_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Koniec") << "Koniec";
    QTest::newRow("window manager's close") << "window manager";
}

// Through a real output (SDL's disk driver plays in real time): the event
// loop runs while the sound plays, and a close request half a second in ends
// the conversion at once instead of after the whole text.
void MorseWindowTest::windowAnswersWhilePlayingAndCloseStopsTheSound()
{
    QFETCH(QString, how);
    QTemporaryDir scratch;
    const QByteArray previousDriver = qgetenv("SDL_AUDIODRIVER");
    const QString previousDir = QDir::currentPath();
    const auto restore = qScopeGuard([&] {
        platform::CloseSound();
        qputenv("SDL_AUDIODRIVER", previousDriver);
        qunsetenv("SDL_DISKAUDIOFILE");
        QDir::setCurrent(previousDir);
    });
    QDir::setCurrent(MORSEGEN_DATA_DIR);
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(scratch.filePath("played.raw")));
    // Back to the real output, since a recording sink would return at once and leave no time in
    // which to close the window.
    platform::SetSoundSink({});
    ShowActive();
    // Several seconds of sound.
    Find<QLineEdit>("Edit_Text")->setText("SOS SOS SOS SOS SOS");
    Find<QCheckBox>("Chb_Sound")->setChecked(true);
    auto* button = Find<QPushButton>("Btn_Text2Morse");

    int ticksWhilePlaying = 0;
    QTimer ticker;
    // Counts only the ticks that come while the button is disabled, that is, during playback.
    // Ticks outside it prove nothing about the window answering.
    connect(&ticker, &QTimer::timeout, [&] { ticksWhilePlaying += button->isEnabled() ? 0 : 1; });
    ticker.start(10);
    QElapsedTimer sinceClose;
    // Can fire during the conversion only if the event loop runs then. The clock starts before the
    // request is made, so it covers the whole way to the end of the conversion.
    QTimer::singleShot(500, form.get(), [&] {
        sinceClose.start();
        if (how == "Koniec")
            QTest::mouseClick(Find<QPushButton>("ExitBtn"), Qt::LeftButton);
        else
            QCoreApplication::postEvent(form->windowHandle(), new QCloseEvent);
    });
    QElapsedTimer conversion;
    conversion.start();
    button->click();
    // Read as soon as the conversion returns. If the timer has not fired by then the clock is
    // invalid, and -1 makes the check below fail with its own message.
    const qint64 afterClose = sinceClose.isValid() ? sinceClose.elapsed() : -1;

    // Half a second of 10 ms ticks is about 50, so 20 leaves room for a slow machine but not for a
    // window that is blocked.
    QVERIFY2(ticksWhilePlaying >= 20, qPrintable(QString::number(ticksWhilePlaying) + " ticks"));
    QVERIFY2(afterClose >= 0, "the close request was not taken while the sound played");
    // 100 ms, with room for a machine busy with other work.
    QVERIFY2(afterClose < 200, qPrintable(QString::number(afterClose) + " ms after the close request"));
    // The request comes at 500 ms and the full text takes several seconds, so this limit separates
    // a stopped sound from one played to its end.
    QVERIFY2(conversion.elapsed() < 1500, qPrintable(QString::number(conversion.elapsed()) + " ms"));
    QVERIFY(!form->isVisible());
}

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included after it.
PLATFORM_TEST_MAIN(MorseWindowTest)
#include "morse_window_test.moc"
