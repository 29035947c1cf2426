// The board menu's files and clipboard in the main window: Open and Save
// through the file dialogs (answered by the test), the format chosen by the
// name, the picture, Copy, and Paste into the shape tool, whose next press
// stamps the pattern, or of a larger pattern onto the board; the notices;
// the failures, each one message with the board left as it was; and saves
// that keep what the user set on the file they replace.

#include "FormsFixture.h"
#include "GzipBytes.h"
#include "TestMain.h"

#include "BoardFile.h"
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

// The notices the window shows, recorded instead of shown.
struct Notices {
    QStringList shown;

    Notices()
    {
        Form1->SetNoticeShower([this](const QString& text) { shown << text; });
    }
};

// The file dialogs answered with the given name, recording what they were
// asked, and the notices.
struct Dialogs {
    QString answer;
    QString caption;
    QString start;
    QString filter;
    int asked = 0;
    QStringList notices;

    void Install()
    {
        Form1->SetNoticeShower([this](const QString& text) { notices << text; });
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
    void saveChoosesTheFormatByTheName_data();
    void saveChoosesTheFormatByTheName();
    void aGridOfAnotherSizeOpensWithANotice();
    void copyPutsTheSavedTextOnTheClipboard();
    void openedPatternsAreCentredAndCountersReset();
    void filesThatCannotBeOpenedLeaveTheBoard_data();
    void filesThatCannotBeOpenedLeaveTheBoard();
    void cancelledDialogsChangeNothing();
    void aFailedSaveSaysWhyAndLeavesNothing();
    void savesKeepWhatTheUserSet();
    void pictureIsTheBoardAsDrawn();
    void pastedPatternIsStampedByTheNextPress();
    void copiedBoardPastesBackAsOneAction();
    void patternsOfEveryFormatPaste_data();
    void patternsOfEveryFormatPaste();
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
    QCOMPARE(dialogs.filter,
             QString("RLE z kolorami (*.rle);;Tekstowe, bez kolorów (*.cells *.txt);;Wszystkie pliki (*)"));
    // The name gets the extension of the format.
    QVERIFY(QFile::exists(forms.Path("boards/moja.rle")));
    QCOMPARE(QDir(forms.Path("boards")).entryList(QDir::Files), QStringList{"moja.rle"});

    Trigger("Nowa1");
    Engine().SetWrapEdges(false);
    Engine().NextGeneration();
    dialogs.answer = forms.Path("boards/moja.rle");
    Trigger("Otworzplansze1");
    // The dialog starts in the folder used last, and offers every format
    // it reads, one entry a format.
    QCOMPARE(dialogs.start, forms.Path("boards"));
    const QStringList entries = dialogs.filter.split(";;");
    QCOMPARE(entries.size(), 6);
    QVERIFY2(entries[0].startsWith("Wszystkie wzory (*.rle *.rle.gz *.cells"), qPrintable(entries[0]));
    for (const char* glob : {"*.rle", "*.cells", "*.txt", "*.lif", "*.life", "*.mc", "*.mc.gz"})
        QVERIFY2(entries[0].contains(QString(glob) + " ") || entries[0].contains(QString(glob) + ")"), glob);
    QCOMPARE(entries.last(), QString("Wszystkie pliki (*)"));
    QVERIFY(dialogs.notices.isEmpty());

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

void BoardFilesTest::saveChoosesTheFormatByTheName_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("plaintext");
    QTest::newRow("no extension") << "moja"
                                  << "moja.rle" << false;
    QTest::newRow(".rle") << "moja.rle"
                          << "moja.rle" << false;
    QTest::newRow(".RLE") << "moja.RLE"
                          << "moja.RLE" << false;
    QTest::newRow(".cells") << "moja.cells"
                            << "moja.cells" << true;
    QTest::newRow(".txt") << "moja.Txt"
                          << "moja.Txt" << true;
    // Formats read but not written, and any other extension, get .rle.
    QTest::newRow(".lif") << "moja.lif"
                          << "moja.lif.rle" << false;
    QTest::newRow(".mc") << "moja.mc"
                         << "moja.mc.rle" << false;
    QTest::newRow(".rle.gz") << "moja.rle.gz"
                             << "moja.rle.gz.rle" << false;
    QTest::newRow("other") << "moja.wzor"
                           << "moja.wzor.rle" << false;
}

void BoardFilesTest::saveChoosesTheFormatByTheName()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(bool, plaintext);
    FormsFixture forms;
    Dialogs dialogs;
    dialogs.Install();
    MakeBoard();
    const std::vector<int> saved = BoardCells();
    QDir(forms.Path("")).mkdir("boards");
    dialogs.answer = forms.Path("boards/" + answer);
    Trigger("Zapiszplansze1");
    QCOMPARE(QDir(forms.Path("boards")).entryList(QDir::Files), QStringList{written});
    QFile file(forms.Path("boards/" + written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.startsWith("!"), plaintext);
    // Plaintext keeps no colours, and the user is told so, naming the file.
    QCOMPARE(dialogs.notices.size(), plaintext ? 1 : 0);
    if (plaintext) {
        QVERIFY2(dialogs.notices[0].contains(forms.Path("boards/" + written)), qPrintable(dialogs.notices[0]));
        QVERIFY2(dialogs.notices[0].contains("bez kolorów"), qPrintable(dialogs.notices[0]));
    }

    // Opened again, each cell is where it was, live or dead; RLE keeps the
    // colours too.
    Trigger("Nowa1");
    dialogs.answer = forms.Path("boards/" + written);
    Trigger("Otworzplansze1");
    QVERIFY(forms.Errors().empty());
    const std::vector<int> opened = BoardCells();
    for (std::size_t k = 0; k < saved.size(); ++k) {
        QCOMPARE(opened[k] != 0, saved[k] != 0);
        if (!plaintext)
            QCOMPARE(opened[k], saved[k]);
    }
}

void BoardFilesTest::aGridOfAnotherSizeOpensWithANotice()
{
    FormsFixture forms;
    Dialogs dialogs;
    dialogs.Install();
    forms.WriteFile("torus.rle", "x = 3, y = 1, rule = B3/S23:T48,48\n3o!\n");
    dialogs.answer = forms.Path("torus.rle");
    Trigger("Otworzplansze1");
    QVERIFY(forms.Errors().empty());
    QCOMPARE(LiveOnBoard(), 3);
    QVERIFY(Engine().WrapEdges());
    QCOMPARE(dialogs.notices.size(), 1);
    QVERIFY2(dialogs.notices[0].contains(forms.Path("torus.rle")), qPrintable(dialogs.notices[0]));
    QVERIFY2(dialogs.notices[0].contains("48 × 48"), qPrintable(dialogs.notices[0]));
    QVERIFY2(dialogs.notices[0].contains("wzór gra na planszy 64 × 64"), qPrintable(dialogs.notices[0]));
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
    QTest::newRow("unknown rule") << "rule.rle" << QByteArray("x = 1, y = 1, rule = B2a/S12\no!\n")
                                  << "nieznana reguła „B2a/S12”";
    QTest::newRow("multi-state rule") << "rule.rle" << QByteArray("x = 1, y = 1, rule = LifeHistory\no!\n")
                                      << "plik w formacie RLE z regułą wielostanową „LifeHistory”";
    QTest::newRow("missing") << "missing.rle" << QByteArray() << "Nie ma takiego pliku";
    // Formats and kinds this board does not take, each named.
    QTest::newRow("Life 1.07") << "a.lif" << QByteArray("#Life 1.07\n*\n")
                               << "plik w formacie Life 1.07, którego program nie czyta";
    QTest::newRow("MCell") << "a.mcl" << QByteArray("#MCell 4.20\n#GAME Life\n")
                           << "plik w formacie MCell, którego program nie czyta";
    QTest::newRow("ZIP") << "a.zip" << QByteArray("PK\x03\x04\x14\0\0\0") << "to archiwum ZIP";
    QTest::newRow("multi-state macrocell")
        << "a.mc" << QByteArray("[M2] (x)\n#R LifeHistory\n1 0 2 0 1\n2 1 0 0 1\n")
        << "plik w formacie macrocell z regułą wielostanową „LifeHistory” (komórka w stanie 2)";
    QTest::newRow("Generations macrocell")
        << "b.mc" << QByteArray("[M2]\n#R 23/3/4\n*$\n") << "plik w formacie macrocell z regułą wielostanową „23/3/4”";
    QTest::newRow("multi-state RLE") << "a.rle" << QByteArray("x = 2, y = 1, rule = B3/S23/G4\noB!\n")
                                     << "plik w formacie RLE z regułą wielostanową „B3/S23/G4”";
    QTest::newRow("Klein bottle") << "k.rle" << QByteArray("x = 1, y = 1, rule = B3/S23:K64,64\no!\n")
                                  << "jak butelka Kleina";
    QTest::newRow("sphere") << "s.rle" << QByteArray("x = 1, y = 1, rule = B3/S23:S64\no!\n") << "jak sfera";
    // Gzip: a small file that would inflate past 16 MiB, data cut short,
    // gzip inside gzip.
    const std::string bomb = Gzipped(std::string(17 * 1024 * 1024, ' '));
    QTest::newRow("gzip bomb") << "bomb.rle.gz" << QByteArray::fromStdString(bomb)
                               << "plik gzip rozpakowuje się do ponad 16 MiB";
    const std::string glider = Gzipped("x = 3, y = 3\nbo$2bo$3o!\n");
    QTest::newRow("gzip cut short") << "cut.rle.gz" << QByteArray::fromStdString(glider.substr(0, glider.size() - 9))
                                    << "plik gzip urywa się przed końcem danych";
    QTest::newRow("gzip in gzip") << "twice.gz" << QByteArray::fromStdString(Gzipped(glider))
                                  << "plik gzip zawiera w sobie kolejne dane gzip";
    // Larger than the board, whatever the header says or the format.
    QTest::newRow("cells past a small header")
        << "past.rle" << QByteArray("x = 2, y = 1\n70o$o!\n") << "wzór ma 70 × 2 komórek, a plansza tylko 64 × 64";
    QTest::newRow("Life 1.06 too wide") << "wide.lif" << QByteArray("#Life 1.06\n-50 0\n50 3\n")
                                        << "wzór ma 101 × 4 komórek, a plansza tylko 64 × 64";
    QTest::newRow("macrocell too tall") << "tall.mc"
                                        << QByteArray("[M2]\n*$\n4 1 0 0 0\n5 2 0 0 0\n6 3 0 0 0\n7 4 0 4 0\n")
                                        << "wzór ma 1 × 65 komórek, a plansza tylko 64 × 64";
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
// only when the question is answered "Tak" (Esc and Enter keep it),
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
        // The keys as the user presses them, then the button that replaces.
        for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_unknown}) {
            const bool replace = answer == Qt::Key_unknown;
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
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, answer);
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

void BoardFilesTest::copiedBoardPastesBackAsOneAction()
{
    FormsFixture forms(FormsFixture::IntactFiles);
    forms.Start();
    Notices notices;
    MakeBoard();
    const std::vector<int> copied = BoardCells();
    Trigger("Kopiujplansze1");
    Trigger("Nowa1");
    Engine().SetCell(1, 1, CellEdit::Live); // a cell dead on the copied board stays
    const std::vector<int> before = BoardCells();

    Trigger("Wklejwzor1");
    QVERIFY(forms.Errors().empty());
    // Too large for the shape tool: on the board at once, each cell where it
    // was copied from, with its colour; no insert mode, and the user told.
    QVERIFY(!Form1->Session().InsertMode());
    QVERIFY(!ShapeToolForm->isVisible());
    const std::vector<int> pasted = BoardCells();
    for (std::size_t k = 0; k < copied.size(); ++k)
        QCOMPARE(pasted[k], copied[k] != 0 ? copied[k] : before[k]);
    QCOMPARE(notices.shown.size(), 1);
    QVERIFY2(notices.shown[0].contains("wklejono go od razu na środek planszy"), qPrintable(notices.shown[0]));
    QCOMPARE(ShownOnScreen(Find<QWidget>(Form1, "DrawArea")), Grab());

    // One action: Undo takes all of it back, Redo brings it again.
    Trigger("Cofnij1");
    QCOMPARE(BoardCells(), before);
    Trigger("Ponow1");
    QCOMPARE(BoardCells(), pasted);
}

void BoardFilesTest::patternsOfEveryFormatPaste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("live");
    QTest::addColumn<bool>("preview"); // into the shape tool, or onto the board
    QTest::newRow("Life 1.05") << "#Life 1.05\r\n#P -1 -1\r\n.*\r\n..*\r\n***\r\n" << 5 << true;
    QTest::newRow("Life 1.06") << "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n" << 5 << true;
    QTest::newRow("macrocell") << "[M2] (x)\n#R B3/S23\n.*$..*$***$\n" << 5 << true;
    QTest::newRow("RLE, CR only, x cells") << "x = 0, y = 0\r3x$3y!\r" << 6 << true;
    QTest::newRow("48 wide: the preview") << "x = 48, y = 1\n48o!" << 48 << true;
    QTest::newRow("50 wide: the board") << "x = 50, y = 1\n50o!" << 50 << false;
    QTest::newRow("64 tall, past its header") << "x = 1, y = 1\no63$o!" << 2 << false;
}

void BoardFilesTest::patternsOfEveryFormatPaste()
{
    QFETCH(QString, text);
    QFETCH(int, live);
    QFETCH(bool, preview);
    FormsFixture forms(FormsFixture::IntactFiles);
    forms.Start();
    Notices notices;
    QGuiApplication::clipboard()->setText(text);
    Trigger("Wklejwzor1");
    QVERIFY(forms.Errors().empty());
    QCOMPARE(Form1->Session().InsertMode(), preview);
    QCOMPARE(notices.shown.size(), preview ? 0 : 1);
    QCOMPARE(preview ? LiveInPreview() : LiveOnBoard(), live);
    if (!preview) {
        // Centred as Open centres it.
        const Pattern read = ReadPastedPattern(text.toStdString(), 64, 64);
        for (int row = 0; row < read.Height; ++row)
            for (int column = 0; column < read.Width; ++column)
                QCOMPARE(Cell(CentredStart(64, read.Width) + column, CentredStart(64, read.Height) + row) != 0,
                         read.At(column, row) != DeadCell);
    }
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
                                           << "Schowek nie zawiera wzoru, który zmieści się na planszy: wzór ma 70 "
                                              "× 1 komórek, a plansza tylko 64 × 64.";
    QTest::newRow("larger than the board, past its header") << "x = 1, y = 1\no65$o!"
                                                            << "wzór ma 1 × 66 komórek, a plansza tylko 64 × 64";
    QTest::newRow("unsupported format") << "#Life 1.02\n*"
                                        << "Schowek nie zawiera wzoru: plik w formacie Life 1.02";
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
    QVERIFY2(message.startsWith("Schowek nie zawiera wzoru"), qPrintable(message));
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
