// Qt's standard dialogs keep Qt's own keyboard under the desktop conventions
// that hold for the programs' windows: the file dialog starts in its name
// field, Enter accepts the typed name and Esc cancels; a message box starts
// on its default button, so Enter on the file dialog's question whether to
// replace a file answers "Nie"; an input dialog closes on Esc.

#include "ScratchFolder.h"
#include "TestMain.h"
#include "Translations.h"

#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

// Opens the dialog without blocking and waits until it is the active window.
void Open(QDialog& dialog)
{
    dialog.open();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

QWidget* Focus() { return QApplication::focusWidget(); }

// Replaces the text of the focused field and presses Enter there.
void TypeIntoFocus(const QString& typed)
{
    auto* field = qobject_cast<QLineEdit*>(Focus());
    QVERIFY2(field != nullptr, Focus() ? Focus()->metaObject()->className() : "no focus");
    field->selectAll();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
}

QFileDialog* SaveDialog(const ScratchFolder& folder)
{
    auto* dialog = new QFileDialog(nullptr, "Zapisz planszę", folder.Path(""), "Wzory (*.rle)");
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile("plansza.rle");
    return dialog;
}

} // namespace

class StandardDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileDialogTakesTheTypedNameAndEsc_data();
    void fileDialogTakesTheTypedNameAndEsc();
    void enterOnTheReplaceQuestionKeepsTheOldFile();
    void messageBoxStartsOnItsDefaultButton_data();
    void messageBoxStartsOnItsDefaultButton();
    void inputDialogClosesOnEsc();

private:
    QString settings_;
};

void StandardDialogsTest::initTestCase()
{
    QVERIFY(platform::InstallPolishTranslations(*qApp));
    // The file dialog keeps its history in the user's settings: in a scratch
    // folder here, never in the home of whoever runs the tests.
    static ScratchFolder settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.Path(""));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.Path(""));
}

void StandardDialogsTest::fileDialogTakesTheTypedNameAndEsc_data()
{
    QTest::addColumn<bool>("esc");
    QTest::newRow("a typed name and Enter") << false;
    QTest::newRow("Esc") << true;
}

void StandardDialogsTest::fileDialogTakesTheTypedNameAndEsc()
{
    QFETCH(bool, esc);
    ScratchFolder folder;
    std::unique_ptr<QFileDialog> dialog(SaveDialog(folder));
    Open(*dialog);
    QTRY_COMPARE(Focus() ? Focus()->objectName() : QString(), QString("fileNameEdit"));

    if (esc)
        QTest::keyClick(Focus(), Qt::Key_Escape);
    else
        TypeIntoFocus("moja.rle");

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), esc ? int(QDialog::Rejected) : int(QDialog::Accepted));
    if (!esc)
        QCOMPARE(dialog->selectedFiles(), QStringList{folder.Path("moja.rle")});
}

void StandardDialogsTest::enterOnTheReplaceQuestionKeepsTheOldFile()
{
    ScratchFolder folder;
    folder.WriteFile("stara.rle", "stara treść\n");
    std::unique_ptr<QFileDialog> dialog(SaveDialog(folder));
    Open(*dialog);

    // The question runs its own event loop inside the dialog's Enter: it is
    // answered from there, by Enter on whatever button has the focus.
    QString focusedButton;
    bool asked = false;
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isActiveWindow())
            return;
        answer.stop();
        asked = true;
        auto* button = qobject_cast<QPushButton*>(Focus());
        focusedButton = button ? button->text() : QString();
        QTest::keyClick(Focus(), Qt::Key_Return);
    });
    answer.start();
    QTRY_COMPARE(Focus() ? Focus()->objectName() : QString(), QString("fileNameEdit"));
    TypeIntoFocus("stara.rle");

    QVERIFY(asked);
    QCOMPARE(focusedButton, QString("&Nie"));
    // "Nie": the dialog stays open for another name, and Esc then cancels it.
    QVERIFY(dialog->isVisible());
    // With no window manager the dialog is activated again by hand.
    dialog->activateWindow();
    QTRY_VERIFY(dialog->isActiveWindow());
    QTest::keyClick(Focus(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QFile old(folder.Path("stara.rle"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(old.readAll()), QString("stara treść\n"));
}

void StandardDialogsTest::messageBoxStartsOnItsDefaultButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    // A box of our own, with Qt's buttons: Enter presses the default one,
    // Esc the one that turns the question down.
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(QMessageBox::No);
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QMessageBox::No);
}

void StandardDialogsTest::messageBoxStartsOnItsDefaultButton()
{
    QFETCH(int, key);
    QFETCH(int, answer);
    QMessageBox box(QMessageBox::Question, "Gra", "Zastąpić plik?", QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    Open(box);
    QTRY_COMPARE(Focus(), static_cast<QWidget*>(box.button(QMessageBox::No)));

    QTest::keyClick(Focus(), Qt::Key(key));

    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), answer);
}

void StandardDialogsTest::inputDialogClosesOnEsc()
{
    QInputDialog dialog;
    dialog.setLabelText("Nazwa:");
    Open(dialog);
    QTRY_VERIFY(qobject_cast<QLineEdit*>(Focus()) != nullptr);
    QTest::keyClick(Focus(), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

PLATFORM_TEST_MAIN(StandardDialogsTest)
#include "standard_dialogs_test.moc"
