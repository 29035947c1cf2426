// Where lifegame's file dialogs start: in the user's documents folder, as
// the desktop names it, until a file is opened or saved; then in that file's
// folder. Never in the working folder, which for an installed program is its
// data folder. The home and settings folders are the test's own.

#include "FormsFixture.h"
#include "TestMain.h"

#include "Forms.h"
#include "Unit1.h"

#include <QAction>
#include <QDir>
#include <QTest>

using namespace lifegame;

namespace {

// Sets an environment variable while it lives, and puts back the old value.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedVariable()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// The dialogs' questions as the window asked them, each cancelled.
struct Asked {
    QStringList starts;
};

void Install(Asked& asked, const QString& answer = {})
{
    auto ask = [&asked, answer](QWidget*, const QString&, const QString& start, const QString&) {
        asked.starts << start;
        return answer;
    };
    Form1->SetFileNameAskers(ask, ask);
}

// Asks all three: Open, Save and the picture's Save.
QStringList StartsOfAllThree()
{
    Asked asked;
    Install(asked);
    for (const char* item : {"Otworzplansze1", "Zapiszplansze1", "Zapiszobraz1"})
        Find<QAction>(Form1, item)->trigger();
    return asked.starts;
}

QStringList StartsIn(const QString& folder) { return {folder, folder + "/plansza.rle", folder + "/plansza.png"}; }

} // namespace

class FileDialogFoldersTest : public QObject {
    Q_OBJECT
private slots:
    void firstDialogsStartInTheDocumentsFolder_data();
    void firstDialogsStartInTheDocumentsFolder();
    void laterDialogsStartInTheFolderUsedLast();
};

void FileDialogFoldersTest::firstDialogsStartInTheDocumentsFolder_data()
{
    QTest::addColumn<QString>("userDirs");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");

    const QString named = "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n";
    QTest::newRow("the desktop's documents folder") << named << QStringList{"Dokumenty", "Documents"} << "Dokumenty";
    QTest::newRow("no documents folder named") << QString() << QStringList{"Documents"} << "Documents";
    // A name whose folder was removed, or none at all: the home folder.
    QTest::newRow("the named folder missing") << named << QStringList{"Documents"} << "";
    QTest::newRow("no documents folder") << QString() << QStringList{} << "";
}

void FileDialogFoldersTest::firstDialogsStartInTheDocumentsFolder()
{
    QFETCH(QString, userDirs);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);

    FormsFixture forms;
    const QString home = forms.Path("home");
    ScopedVariable homeVariable("HOME", home);
    ScopedVariable configVariable("XDG_CONFIG_HOME", home + "/.config");
    QVERIFY(QDir().mkpath(home + "/.config"));
    for (const QString& folder : folders)
        QVERIFY(QDir(home).mkdir(folder));
    if (!userDirs.isEmpty())
        forms.WriteFile("home/.config/user-dirs.dirs", userDirs.toUtf8());

    QCOMPARE(StartsOfAllThree(), StartsIn(expected.isEmpty() ? home : home + "/" + expected));
    QVERIFY(forms.Errors().empty());
}

void FileDialogFoldersTest::laterDialogsStartInTheFolderUsedLast()
{
    FormsFixture forms;
    const QString home = forms.Path("home");
    ScopedVariable homeVariable("HOME", home);
    ScopedVariable configVariable("XDG_CONFIG_HOME", home + "/.config");
    QVERIFY(QDir().mkpath(home + "/Documents"));
    QVERIFY(QDir().mkpath(forms.Path("wzory")));
    forms.WriteFile("wzory/blok.rle", "x = 2, y = 2\n2o$2o!\n");

    // A cancelled dialog leaves the folder as it was.
    QCOMPARE(StartsOfAllThree(), StartsIn(home + "/Documents"));
    Asked opened;
    Install(opened, forms.Path("wzory/blok.rle"));
    Find<QAction>(Form1, "Otworzplansze1")->trigger();
    QCOMPARE(LiveOnBoard(), 4);
    QCOMPARE(StartsOfAllThree(), StartsIn(forms.Path("wzory")));

    // The picture saved elsewhere moves it again, for the board's dialogs too.
    QVERIFY(QDir().mkpath(forms.Path("obrazy")));
    Asked saved;
    Install(saved, forms.Path("obrazy/plansza.png"));
    Find<QAction>(Form1, "Zapiszobraz1")->trigger();
    QVERIFY(QFile::exists(forms.Path("obrazy/plansza.png")));
    QCOMPARE(StartsOfAllThree(), StartsIn(forms.Path("obrazy")));
    QVERIFY(forms.Errors().empty());
}

PLATFORM_TEST_MAIN(FileDialogFoldersTest)
#include "file_dialog_folders_test.moc"
