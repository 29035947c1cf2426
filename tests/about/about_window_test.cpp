// The About window: its texts and layout, and which keys close it.

#include "FindControl.h"
#include "Pictures.h"
#include "TestMain.h"
#include "Version.h"
#include "about.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace lifegame;

namespace {

// Shows the window modally, as the main window does, and runs whileOpen
// inside its modal loop once the window is active. Whatever whileOpen does,
// the window is closed afterwards so a failing check cannot hang the test.
// Returns whether the window became active.
bool ExecWhile(TAboutForm& form, const std::function<void()>& whileOpen)
{
    // The timer's lambda writes this by reference, which works because exec() below does not
    // return until the dialog has closed.
    bool active = false;
    // Queued before exec() because exec() blocks: the zero timer fires once the modal loop runs.
    // With the form as context, the call is dropped if the form goes first.
    QTimer::singleShot(0, &form, [&] {
        // Waits in a nested event loop. If the window never becomes active, whileOpen is skipped
        // and the false result fails the caller's QVERIFY, so no check runs against a window
        // without focus.
        active = QTest::qWaitForWindowActive(&form);
        if (active)
            whileOpen();
        // Skipped when whileOpen has already closed the window. done() ends the modal loop
        // directly, without the close event or reject(), either of which a dialog may turn down.
        if (form.isVisible())
            form.done(QDialog::Rejected);
    });
    form.exec();
    return active;
}

// Sends keys where a real keyboard would: to the focused widget, from which unhandled ones travel
// up to the dialog. The form stands in when nothing has focus, so keyClick has a widget in either
// case.
QWidget* KeyTarget(TAboutForm& form)
{
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : &form;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. Each test builds its own form, so none
// depends on what another left behind. Tests that need the window on screen go through ExecWhile,
// note what they see in local variables while it is open, and check those afterwards.
class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void controlsAreCreatedInDeclaredOrder();
    void windowIsAFixedSizeDialog();
    void labels_data();
    void labels();
    void labelsShareOneReadableFont();
    void emblemAndButton();
    void onlyTheButtonTakesFocusAndTheShowIsModal();
    void keys_data();
    void keys();
    void closeBoxCloses();
    void secondShowingLooksLikeTheFirst();
};

void AboutWindowTest::controlsAreCreatedInDeclaredOrder()
{
    TAboutForm form;
    QStringList names;
    // children() lists direct children in the order they were added, though raising or lowering a
    // widget moves it in the list. Objects that are not widgets are skipped.
    for (QObject* child : form.children())
        if (child->isWidgetType())
            names << child->objectName();
    const QStringList expected = {"BitBtn1", "Label1", "Label2", "Label3", "Label4",
                                  "Label5",  "Image1", "Label6", "Label7", "Label8"};
    QCOMPARE(names, expected);
}

void AboutWindowTest::windowIsAFixedSizeDialog()
{
    TAboutForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("O Grze"));
    QCOMPARE(form.size(), QSize(425, 393));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    // Read before the form is shown, so no window manager has had a chance to move it.
    QCOMPARE(form.pos(), QPoint(670, 381));
    // pixelSize() is -1 for a font set in points, so this also requires a size given in pixels.
    QCOMPARE(form.font().pixelSize(), 11);

    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// Each row streams its values in the order of these columns. Box heights are multiples of the 13
// pixels a one-line label gets: 26 for two lines, 52 for four, 78 for six.
void AboutWindowTest::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("wrapping");

    QTest::newRow("title") << "Label1" << QStringLiteral("Gra w \"Życie\"") << QRect(144, 16, 67, 13) << false;
    // Built from the program's version constant, so a new version number needs no change here.
    QTest::newRow("version") << "Label2" << QStringLiteral("v") + QString::fromUtf8(platform::ProgramVersion)
                             << QRect(232, 16, 51, 13) << false;
    QTest::newRow("author") << "Label3" << QStringLiteral("Autor: zespół lifegame") << QRect(144, 32, 103, 13) << false;
    QTest::newRow("course") << "Label4"
                            << QStringLiteral("Program ten powstał jako praca zaliczeniowa z przedmiotu \"Podstawy "
                                              "Informatyki\". Jest to średnio zaawansowany symulator gry w \"Życie\". "
                                              "Pozwala ustalać dowolne zasady oprócz standardowego 23/3 Conway'a, "
                                              "wstawiać przygotowane wcześniej kształty i wyświetlać całość w wersji "
                                              "kolorowej oraz czarno-białej.")
                            << QRect(144, 48, 273, 78) << true;
    // Two blanks after "Hackerów." belong to the text.
    QTest::newRow("glider") << "Label5"
                            << QStringLiteral("Widoczny w rogu kształt, nazywany 'glider' (szybowiec) to tylko jedna "
                                              "z wielu ciekawych form powstających podczas przebiegu gry w \"Życie\". "
                                              "Symbol ten stał się emblematem Hackerów.  Oprócz 'glidera' opisano dużą "
                                              "ilość innych interesujących wzorów - np. statki kosmiczne, oscylatory, "
                                              "czy glider guns.")
                            << QRect(8, 144, 415, 52) << true;
    // Wrapping is on, yet the box is one line high: a font wide enough to push a word onto a
    // second line fails the height check in labels().
    QTest::newRow("easter egg") << "Label6"
                                << QStringLiteral("W programie ukryty jest ciekawy Easter-Egg. Zachęcam do "
                                                  "jego odnalezienia.")
                                << QRect(8, 312, 367, 13) << true;
    QTest::newRow("tools") << "Label7"
                           << QStringLiteral("Program napisano w języku C++ z użyciem biblioteki Qt 6 w edytorze Kate "
                                             "(kod wygląda w nim ładniej). Wyświetlanie grafiki oparte jest w całości "
                                             "o nie za szybki Canvas, przez co przy dużych szybkościach mogą być "
                                             "widoczne smugi.")
                           << QRect(8, 208, 399, 52) << true;
    QTest::newRow("thanks") << "Label8"
                            << QStringLiteral("Dziękuję betatesterom za pomoc w odnalezieniu różnych błędów "
                                              "funkcjonalnych programu. Podziękowania otrzymują: użytkownicy wersji "
                                              "testowych.")
                            << QRect(8, 272, 384, 26) << true;
}

// A label keeps the box it was given and shows its whole text inside it, in
// the font the label draws with: the wider stand-in faces must not push a
// text past its box's width or into the next label's lines.
void AboutWindowTest::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(bool, wrapping);

    TAboutForm form;
    auto* label = form.findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), text);
    // QLabel's default, AutoText, would guess from the content whether to treat it as markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->wordWrap(), wrapping);
    QCOMPARE(label->geometry(), place);

    const QFontMetrics metrics(label->font());
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrapping ? Qt::TextWordWrap : 0);
    // A wrapping text is measured at its box's width with ample height, so excess shows as height:
    // "course" is broken at 273 pixels and must stay within 78. Other texts get 10000 pixels of
    // width, so they stay on one line and excess shows as width: "title" must need no more than
    // 67.
    const QRect needed = metrics.boundingRect(QRect(0, 0, wrapping ? place.width() : 10000, 10000), flags, text);
    QVERIFY2(needed.width() <= place.width() && needed.height() <= place.height(),
             qPrintable(QStringLiteral("%1 needs %2 x %3 in %4 x %5 at %6 px")
                            .arg(name)
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(place.width())
                            .arg(place.height())
                            .arg(label->font().pixelSize())));
    // What the label itself lays out agrees with the measure.
    if (wrapping)
        QVERIFY(label->heightForWidth(place.width()) <= place.height());
    else
        QVERIFY(label->sizeHint().width() <= place.width());
}

// One font for every label, no larger than the window's and not so small
// that it cannot be read.
void AboutWindowTest::labelsShareOneReadableFont()
{
    TAboutForm form;
    const QFont font = Find<QLabel>(&form, "Label1")->font();
    for (const char* name : {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"})
        QCOMPARE(Find<QLabel>(&form, name)->font(), font);
    QVERIFY(font.pixelSize() <= form.font().pixelSize());
    // With the window's font at 11 pixels, the labels may use 8 to 11. A font set in points
    // reports -1 and fails here.
    QVERIFY(font.pixelSize() >= 8);
    QCOMPARE(font.family(), form.font().family());
}

void AboutWindowTest::emblemAndButton()
{
    TAboutForm form;
    QCOMPARE(Find<QLabel>(&form, "Image1")->geometry(), QRect(8, 8, 128, 128));
    // The emblem is made at 128 pixels, the size of the label's box, so it needs no scaling.
    QCOMPARE(Find<QLabel>(&form, "Image1")->pixmap().toImage(), GliderEmblem(128));
    // A picture has no text of its own for a screen reader to speak.
    QVERIFY(!Find<QLabel>(&form, "Image1")->accessibleName().isEmpty());

    QCOMPARE(Find<QPushButton>(&form, "BitBtn1")->geometry(), QRect(136, 344, 137, 41));
    // The ampersand makes Z the access key, which the "Alt+Z" row of keys_data() relies on.
    QCOMPARE(Find<QPushButton>(&form, "BitBtn1")->text(), QStringLiteral("&Zamknij"));
    QVERIFY(Find<QPushButton>(&form, "BitBtn1")->isDefault());
    QVERIFY(!Find<QPushButton>(&form, "BitBtn1")->icon().isNull());
}

void AboutWindowTest::onlyTheButtonTakesFocusAndTheShowIsModal()
{
    TAboutForm form;
    // findChildren() searches all descendants, so a focusable widget nested inside another control
    // would fail too.
    for (QWidget* child : form.findChildren<QWidget*>()) {
        const bool takesFocus = child->focusPolicy() != Qt::NoFocus;
        QCOMPARE(takesFocus, child == Find<QPushButton>(&form, "BitBtn1"));
    }

    // Both are read inside the modal loop, since once exec() has returned the form is neither
    // modal nor focused.
    QWidget* focus = nullptr;
    QWidget* modal = nullptr;
    QVERIFY(ExecWhile(form, [&] {
        focus = QApplication::focusWidget();
        modal = QApplication::activeModalWidget();
    }));
    QCOMPARE(focus, Find<QPushButton>(&form, "BitBtn1"));
    QCOMPARE(modal, &form);
}

void AboutWindowTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    // Qt marks keys from the numeric keypad with this modifier, so the row sends what a real
    // keypad would.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Alt+Z") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    // Esc must leave the window open; ExecWhile then closes it.
    QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false;
}

void AboutWindowTest::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);

    TAboutForm form;
    bool closed = false;
    QVERIFY(ExecWhile(form, [&] {
        // No QCOMPARE in here: a failing one would return only from the lambda, and the test would
        // run on.
        QTest::keyClick(KeyTarget(form), Qt::Key(key), modifiers);
        // An access key clicks its button with a short animation, so the
        // window may close a moment after the key.
        closed = QTest::qWaitFor([&] { return !form.isVisible(); }, 500);
    }));
    // Recorded before ExecWhile closes the window itself, so it tells only what the key did. The
    // Esc row waits out the full 500 ms before it counts as not closed.
    QCOMPARE(closed, closes);
}

void AboutWindowTest::closeBoxCloses()
{
    // The title bar's close box sends the window a close event; with Esc
    // blocked it must still work.
    TAboutForm form;
    bool accepted = false;
    bool closed = false;
    QVERIFY(ExecWhile(form, [&] {
        // close() delivers the close event at once and returns whether the window accepted it, so
        // no waiting is needed before looking at visibility.
        accepted = form.close();
        closed = !form.isVisible();
    }));
    QVERIFY(accepted);
    QVERIFY(closed);
}

void AboutWindowTest::secondShowingLooksLikeTheFirst()
{
    // One form serves both showings, so anything the first one changed for good would show up in
    // the second picture.
    TAboutForm form;
    QImage shown[2];
    bool closedByClick[2] = {false, false};
    for (int showing = 0; showing < 2; ++showing) {
        QVERIFY(ExecWhile(form, [&] {
            // Grabbed before the click, while the window is active and its button has not been
            // pressed in this showing.
            shown[showing] = form.grab().toImage();
            QTest::mouseClick(Find<QPushButton>(&form, "BitBtn1"), Qt::LeftButton);
            closedByClick[showing] = !form.isVisible();
        }));
    }
    QVERIFY(closedByClick[0]);
    QVERIFY(closedByClick[1]);
    // Two null images compare equal, so without this check a grab that failed twice would pass the
    // comparison below.
    QVERIFY(!shown[0].isNull());
    QCOMPARE(shown[1], shown[0]);
}

PLATFORM_TEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
