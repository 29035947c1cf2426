// The board menu's files and clipboard in the main window: Open and Save
// through the file dialogs (answered by the test), the picture, Copy, and
// Paste into the shape tool, whose next press stamps the pattern; the
// failures, each one message with the board left as it was; and saves that
// keep what the user set on the file they replace.

#include "FormsFixture.h"
#include "TestMain.h"

#include "Forms.h"
#include "Random.h"
#include "Unit1.h"
#include "shapelib.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

using namespace lifegame;

namespace {

// A glider gun as a pattern collection gives it, with its name and rule.
const QString GliderGun = "#N Gosper glider gun\n"
                          "#C A gun that shoots a glider every 30 generations.\n"
                          "x = 36, y = 9, rule = B3/S23\n"
                          "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bo\n"
                          "bo$10bo5bo7bo$11bo3bo$12b2o!\n";

// Every cell of the main board, border included.
std::vector<int> BoardCells()
{
    std::vector<int> cells;
    for (int row = 0; row <= 65; ++row)
        for (int column = 0; column <= 65; ++column)
            cells.push_back(Cell(column, row));
    return cells;
}

// The file dialogs answered with the given name, recording what they were
// asked.
struct Dialogs {
    QString answer;
    QString caption;
    QString start;
    QString filter;
    int asked = 0;

    void Install()
    {
        auto ask = [this](QWidget*, const QString& c, const QString& s, const QString& f) {
            caption = c;
            start = s;
            filter = f;
            ++asked;
            return answer;
        };
        Form1->SetFileNameAskers(ask, ask);
    }
};

void Trigger(const char* item)
{
    QAction* action = Find<QAction>(Form1, item);
    QVERIFY2(action->isEnabled(), item);
    action->trigger();
}

// A board with cells of every colour, other rules, the edges wrapping and
// counters that ran.
void MakeBoard()
{
    CLifeSimulation& engine = Engine();
    platform::RandSeed(4);
    for (int row = 1; row <= 64; ++row)
        for (int column = 1; column <= 64; ++column)
            if (platform::Random(3) == 0)
                engine.GetBoard()[static_cast<std::size_t>(engine.CellIndex(column, row))] =
                    static_cast<std::uint8_t>(1 + (row + column) % 4);
    engine.SetBirthRule("36");
    engine.SetSurviveRule("23");
    engine.SetWrapEdges(true);
    Form1->RepaintBoard();
}

} // namespace

class BoardFilesTest : public QObject {
    Q_OBJECT
private slots:
    void saveThenOpenGivesTheSameBoard();
    void copyPutsTheSavedTextOnTheClipboard();
    void openedPatternsAreCentredAndCountersReset();
    void filesThatCannotBeOpenedLeaveTheBoard_data();
    void filesThatCannotBeOpenedLeaveTheBoard();
    void cancelledDialogsChangeNothing();
    void aFailedSaveSaysWhyAndLeavesNothing();
    void savesKeepWhatTheUserSet();
    void pictureIsTheBoardAsDrawn();
    void pastedPatternIsStampedByTheNextPress();
    void textThatIsNoPatternIsNotPasted_data();
    void textThatIsNoPatternIsNotPasted();
    void pasteIsEnabledOnlyWithTextOnTheClipboard();
};

void BoardFilesTest::saveThenOpenGivesTheSameBoard()
{
    FormsFixture forms;
    Dialogs dialogs;
    dialogs.Install();
    MakeBoard();
    const std::vector<int> saved = BoardCells();

    QDir(forms.Path("")).mkdir("boards");
    dialogs.answer = forms.Path("boards/moja");
    Trigger("Zapiszplansze1");
    QCOMPARE(dialogs.caption, QString("Zapisz planszę"));
    QVERIFY(dialogs.filter.startsWith("Wzory (*.rle *.cells *.txt)"));
    // The name gets the extension of the format.
    QVERIFY(QFile::exists(forms.Path("boards/moja.rle")));
    QCOMPARE(QDir(forms.Path("boards")).entryList(QDir::Files), QStringList{"moja.rle"});

    Trigger("Nowa1");
    Engine().SetWrapEdges(false);
    Engine().NextGeneration();
    dialogs.answer = forms.Path("boards/moja.rle");
    Trigger("Otworzplansze1");
    // The dialog starts in the folder used last.
    QCOMPARE(dialogs.start, forms.Path("boards"));

    QCOMPARE(BoardCells(), saved);
    QCOMPARE(Engine().GetBirthRule(), std::string("36"));
    QCOMPARE(Engine().GetSurviveRule(), std::string("23"));
    QVERIFY(Engine().WrapEdges());
    QVERIFY(Find<QAction>(Form1, "Zawijajkrawedzie1")->isChecked());
    QCOMPARE(Engine().GetGeneration(), 0);
    QCOMPARE(PanelText(0), QString("Pokolenie: 0"));
    QCOMPARE(PanelText(1), QString("Urodziło się komórek: 0"));
    QCOMPARE(PanelText(2), QString("Umarło komórek: 0"));
    // What shows is what the board holds.
    QCOMPARE(ShownOnScreen(Find<QWidget>(Form1, "DrawArea")), Grab());
    QVERIFY(forms.Errors().empty());
}

void BoardFilesTest::copyPutsTheSavedTextOnTheClipboard()
{
    FormsFixture forms;
    Dialogs dialogs;
    dialogs.Install();
    MakeBoard();
    dialogs.answer = forms.Path("board.rle");
    Trigger("Zapiszplansze1");
    Trigger("Kopiujplansze1");
    QFile file(forms.Path("board.rle"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(file.readAll()));
}

void BoardFilesTest::openedPatternsAreCentredAndCountersReset()
{
    FormsFixture forms;
    Dialogs dialogs;
    dialogs.Install();
    forms.WriteFile("glider.cells", "!Name: Glider\n.O.\n..O\nOOO\n");
    MakeBoard();
    Trigger("Wykonajjedenkroksymulacji1");
    dialogs.answer = forms.Path("glider.cells");
    Trigger("Otworzplansze1");
    QCOMPARE(LiveOnBoard(), 5);
    for (auto [column, row] : {std::pair{32, 31}, {33, 32}, {31, 33}, {32, 33}, {33, 33}})
        QVERIFY(Cell(column, row) >= 1 && Cell(column, row) <= 4);
    // A plaintext pattern names no rules and no edges: those stay.
    QCOMPARE(Engine().GetBirthRule(), std::string("36"));
    QVERIFY(Engine().WrapEdges());
    QCOMPARE(PanelText(0), QString("Pokolenie: 0"));
    QVERIFY(forms.Errors().empty());
}

void BoardFilesTest::filesThatCannotBeOpenedLeaveTheBoard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("too large") << "wide.rle" << QByteArray("x = 80, y = 3\n80o!\n")
                               << "wzór ma 80 × 3 komórek, a plansza tylko 64 × 64";
    QTest::newRow("broken") << "broken.rle" << QByteArray("x = 3, y = 3\nbo$2bo$3o") << "przed znakiem „!”";
    QTest::newRow("unknown rule") << "rule.rle" << QByteArray("x = 1, y = 1, rule = LifeHistory\no!\n")
                                  << "nieznana reguła „LifeHistory”";
    QTest::newRow("missing") << "missing.rle" << QByteArray() << "Nie ma takiego pliku";
}

void BoardFilesTest::filesThatCannotBeOpenedLeaveTheBoard()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    FormsFixture forms;
    Dialogs dialogs;
    dialogs.Install();
    MakeBoard();
    Trigger("Wykonajjedenkroksymulacji1");
    const std::vector<int> before = BoardCells();
    if (!bytes.isEmpty())
        forms.WriteFile(name, bytes);
    dialogs.answer = forms.Path(name);
    Trigger("Otworzplansze1");

    QCOMPARE(forms.Errors().size(), size_t(1));
    const QString message = QString::fromStdString(forms.Errors()[0]);
    QVERIFY2(message.contains(forms.Path(name)), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(BoardCells(), before);
    QCOMPARE(Engine().GetBirthRule(), std::string("36"));
    QVERIFY(Engine().WrapEdges());
    QCOMPARE(Engine().GetGeneration(), 1);
}

void BoardFilesTest::cancelledDialogsChangeNothing()
{
    FormsFixture forms;
    Dialogs dialogs;
    dialogs.Install();
    MakeBoard();
    const std::vector<int> before = BoardCells();
    for (const char* item : {"Otworzplansze1", "Zapiszplansze1", "Zapiszobraz1"})
        Trigger(item);
    QCOMPARE(dialogs.asked, 3);
    QCOMPARE(BoardCells(), before);
    QCOMPARE(QDir(forms.Path("")).entryList(QDir::Files).filter(QRegularExpression("\\.(rle|png)")), QStringList());
    QVERIFY(forms.Errors().empty());
}

void BoardFilesTest::aFailedSaveSaysWhyAndLeavesNothing()
{
    FormsFixture forms;
    Dialogs dialogs;
    dialogs.Install();
    QDir(forms.Path("")).mkdir("taken.rle");
    const QStringList before = QDir(forms.Path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char* item : {"Zapiszplansze1", "Zapiszobraz1"}) {
        forms.Errors().clear();
        dialogs.answer = forms.Path(QString(item) == "Zapiszobraz1" ? "taken.rle/../nowhere/x.png" : "taken.rle");
        Trigger(item);
        QCOMPARE(forms.Errors().size(), size_t(1));
        const QString message = QString::fromStdString(forms.Errors()[0]);
        QVERIFY2(message.startsWith("Nie można zapisać pliku"), qPrintable(message));
        QCOMPARE(QDir(forms.Path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(QDir(forms.Path("taken.rle")).isEmpty());
    }
}

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Mode(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

// The board and the picture are written through the programs' one file
// writer, whose cases platform.save_file_test goes through: here a link to
// a private file keeps the link and the mode; a read-only file is replaced
// only when the question is answered "Tak" (Esc and the default keep it),
// and then stays read-only.
void BoardFilesTest::savesKeepWhatTheUserSet()
{
    FormsFixture forms;
    Dialogs dialogs;
    dialogs.Install();
    for (const QString item : {"Zapiszplansze1", "Zapiszobraz1"}) {
        const QString extension = item == "Zapiszobraz1" ? ".png" : ".rle";
        const QString target = forms.Path("prywatny" + extension);
        const QString link = forms.Path("dowiazanie" + extension);
        forms.WriteFile("prywatny" + extension, QByteArray("earlier"));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0600) == 0);
        std::filesystem::create_symlink(("prywatny" + extension).toStdString(), link.toStdString());

        MakeBoard();
        dialogs.answer = link;
        Trigger(item.toUtf8().constData());
        QVERIFY(forms.Errors().empty());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(Mode(target), 0600);
        const QByteArray written = Contents(target);
        QVERIFY(written != "earlier");

        // Another board, so that a replaced file shows.
        Trigger("Nowa1");
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0444) == 0);
        for (const bool replace : {false, true}) {
            QString asked;
            bool keepsByDefault = false;
            WhenModalShown([&](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                if (box == nullptr)
                    return;
                asked = box->text();
                keepsByDefault = box->defaultButton() == box->button(QMessageBox::No) &&
                                 box->escapeButton() == box->button(QMessageBox::No);
                if (replace)
                    box->button(QMessageBox::Yes)->click();
                else
                    QTest::keyClick(box, Qt::Key_Escape);
            });
            Trigger(item.toUtf8().constData());
            QCOMPARE(asked, "Plik „" + link + "” jest tylko do odczytu. Zastąpić go?");
            QVERIFY(keepsByDefault);
            QVERIFY(forms.Errors().empty());
            QCOMPARE(Mode(target), 0444);
            QVERIFY(QFileInfo(link).isSymLink());
            if (replace)
                QVERIFY(Contents(target) != written);
            else
                QCOMPARE(Contents(target), written);
        }
    }
}

void BoardFilesTest::pictureIsTheBoardAsDrawn()
{
    FormsFixture forms;
    Dialogs dialogs;
    dialogs.Install();
    MakeBoard();
    for (const bool colour : {false, true}) {
        if (colour)
            Trigger("Kolory1");
        dialogs.answer = forms.Path(colour ? "kolor" : "czarnobialy.png");
        Trigger("Zapiszobraz1");
        QCOMPARE(dialogs.filter, QString("Obrazy PNG (*.png)"));
        const QImage saved(forms.Path(colour ? "kolor.png" : "czarnobialy.png"), "PNG");
        QCOMPARE(saved.size(), QSize(512, 512));
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), Grab());
    }
    QVERIFY(forms.Errors().empty());
}

void BoardFilesTest::pastedPatternIsStampedByTheNextPress()
{
    FormsFixture forms(FormsFixture::IntactFiles);
    forms.Start();
    QGuiApplication::clipboard()->setText(GliderGun);
    Trigger("Wklejwzor1");
    QVERIFY(forms.Errors().empty());
    QVERIFY(ShapeToolForm->isVisible());
    QVERIFY(Form1->Session().InsertMode());
    const ShapePreview& preview = Form1->Session().SelectedShape();
    QCOMPARE(preview.ShapeWidth, 36);
    QCOMPARE(preview.ShapeHeight, 9);
    QCOMPARE(LiveInPreview(), 36);

    // A press at the 0-based cell (30, 30) puts the gun's middle cell
    // (18, 4) there, as with a shape from the catalogue.
    ClickAt(Find<QWidget>(Form1, "DrawArea"), Qt::LeftButton, 8 * 30 + 4, 8 * 30 + 4);
    QCOMPARE(LiveOnBoard(), 36);
    const int left = 30 - 18 + 1; // board column of the gun's first column
    const int top = 30 - 4 + 1;
    QVERIFY(Cell(left + 24, top) != 0); // "24bo" in the first row
    QVERIFY(Cell(left, top + 4) != 0 && Cell(left + 1, top + 5) != 0);
    QVERIFY(Cell(left + 35, top + 2) != 0 && Cell(left + 35, top + 3) != 0);
    for (int row = top; row < top + 9; ++row)
        for (int column = left; column < left + 36; ++column)
            QCOMPARE(Cell(column, row), PreviewCell(column - left + preview.ShapeLeft, row - top + preview.ShapeTop));
    QVERIFY(forms.Errors().empty());
}

void BoardFilesTest::textThatIsNoPatternIsNotPasted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("prose") << "Hello, world"
                           << "wiersz 1: nieoczekiwany znak „H” w kolumnie 1";
    QTest::newRow("broken RLE") << "x = 3, y = 1\n3q!"
                                << "wiersz 2: nieoczekiwany znak „q”";
    QTest::newRow("no live cell") << "...\n..."
                                  << "nie ma w nim żywej komórki";
    QTest::newRow("larger than the board") << "x = 70, y = 1\n70o!"
                                           << "większy niż 64 × 64";
    QTest::newRow("larger than the preview") << "x = 50, y = 1\n50o!"
                                             << "Wzór ma 50 × 1 komórek";
}

void BoardFilesTest::textThatIsNoPatternIsNotPasted()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    FormsFixture forms(FormsFixture::IntactFiles);
    forms.Start();
    Find<QAction>(Form1, "Wstawksztat1")->trigger();
    const int previewBefore = LiveInPreview();
    ShapeToolForm->close();
    QVERIFY(!Form1->Session().InsertMode());
    const std::vector<int> before = BoardCells();

    QGuiApplication::clipboard()->setText(text);
    Trigger("Wklejwzor1");
    QCOMPARE(forms.Errors().size(), size_t(1));
    const QString message = QString::fromStdString(forms.Errors()[0]);
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(message.startsWith("Schowek nie zawiera wzoru") || message.startsWith("Wzór ma"), qPrintable(message));
    QVERIFY(!ShapeToolForm->isVisible());
    QVERIFY(!Form1->Session().InsertMode());
    QCOMPARE(LiveInPreview(), previewBefore);
    QCOMPARE(BoardCells(), before);
}

void BoardFilesTest::pasteIsEnabledOnlyWithTextOnTheClipboard()
{
    FormsFixture forms;
    QAction* paste = Find<QAction>(Form1, "Wklejwzor1");
    QGuiApplication::clipboard()->clear();
    QTRY_VERIFY(!paste->isEnabled());
    QGuiApplication::clipboard()->setText("O");
    QTRY_VERIFY(paste->isEnabled());
    QGuiApplication::clipboard()->clear();
    QTRY_VERIFY(!paste->isEnabled());
}

PLATFORM_TEST_MAIN(BoardFilesTest)
#include "board_files_test.moc"
