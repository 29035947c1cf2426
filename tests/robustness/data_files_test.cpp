// Every data file lifegame reads, damaged in every way we can think of, read
// by the real windows: "rules.txt" by the rules dialog, "shapelist.txt",
// "glider.shp" and a picked shape file by the shape tool, "pacman.bmp" at
// start-up. Each row expects exactly one message naming the file's full path
// and the reason where the file is unusable, none where it is not, a read
// that ends promptly, and a program that still works afterwards.

#include "BadFile.h"
#include "FormsFixture.h"
#include "GzipBytes.h"
#include "ListPick.h"
#include "TestMain.h"

#include "DataPath.h"
#include "Forms.h"
#include "PaintBox.h"
#include "Unit1.h"
#include "settings.h"
#include "shapelib.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace lifegame;

namespace {

const QByteArray Glider = "3 3\n.*.\n..*\n***\n";

// A literal that may hold NUL bytes, all of it but the terminating one.
template <std::size_t N>
QByteArray Bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

// Replaces a file below the working directory, e.g. "shapes/glider.shp".
void Place(const FormsFixture& scratch, const QString& name, const BadFile& file) { ::Place(scratch.Path(name), file); }

// Writes the intact version of a file back.
void Restore(const FormsFixture& scratch, const QString& name)
{
    Place(scratch, name, BadFile::Of(FormsFixture::IntactFile(name)));
}

// Checks the messages reported since `from`: none when reason is empty,
// otherwise exactly one that names the file's full path and the reason.
void ExpectMessages(const FormsFixture& scratch, std::size_t from, const QString& file, const QString& reason)
{
    const auto count = scratch.Errors().size() - from;
    if (reason.isEmpty()) {
        QVERIFY2(count == 0, count ? scratch.Errors().back().c_str() : "");
        return;
    }
    QCOMPARE(count, std::size_t{1});
    const QString message = QString::fromStdString(scratch.Errors().back());
    const QString path = QString::fromStdString(platform::AbsolutePath(file.toStdString()));
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
}

// Runs an action that reads a file and fails the test if it takes too long.
void Timed(const std::function<void()>& action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    QVERIFY2(timer.elapsed() < PromptMilliseconds, qPrintable(QString::number(timer.elapsed()) + " ms"));
}

// A step advances the generation; a press toggles a cell.
void ExpectBoardWorks()
{
    const int generation = Engine().GetGeneration();
    Find<QToolButton>(Form1, "BtnStep")->click();
    QCOMPARE(Engine().GetGeneration(), generation + 1);
    const int live = LiveOnBoard();
    ClickAt(Find<QWidget>(Form1, "DrawArea"), Qt::LeftButton, 4, 4);
    QCOMPARE(LiveOnBoard(), live + 1);
    ClickAt(Find<QWidget>(Form1, "DrawArea"), Qt::LeftButton, 4, 4);
}

void OpenShapeTool()
{
    Find<QAction>(Form1, "Wstawksztat1")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(ShapeToolForm));
}

// "&Anuluj": leaves insert mode and hides the tool.
void CloseShapeTool() { Find<QPushButton>(ShapeToolForm, "BitBtn1")->click(); }

// Switches to insert mode with "&Wstaw", stamps the previewed shape around
// cell (30, 30) of an empty board and returns the live cells it added; then
// leaves insert mode, so that a press toggles a cell again.
int StampOnEmptyBoard()
{
    Find<QAction>(Form1, "Nowa1")->trigger();
    Find<QPushButton>(ShapeToolForm, "BitBtn2")->click();
    ClickAt(Find<QWidget>(Form1, "DrawArea"), Qt::LeftButton, 8 * 30 + 4, 8 * 30 + 4);
    const int live = LiveOnBoard();
    Form1->SetInsertMode(false);
    Find<QAction>(Form1, "Nowa1")->trigger();
    return live;
}

// The tool works: picking the two-cell shape previews it and stamps it.
void ExpectShapeToolWorks()
{
    PickFromList(Find<QComboBox>(ShapeToolForm, "ShapeList"), 1);
    QCOMPARE(LiveInPreview(), 2);
    QCOMPARE(StampOnEmptyBoard(), 2);
}

// Rows that damage a shape file, shared by the glider (read when the tool
// is shown) and a picked shape. Columns: the damage, the expected reason,
// the live cells of the preview afterwards.
void AddShapeFileRows()
{
    QTest::addColumn<BadFile>("file");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("live");

    QTest::newRow("missing") << BadFile::Missing() << "Nie ma takiego pliku ani katalogu" << 0;
    QTest::newRow("directory") << BadFile::Directory() << "To jest katalog, a nie plik" << 0;
    QTest::newRow("empty") << BadFile::Of("") << "" << 0;
    QTest::newRow("64 KiB random") << BadFile::Of(RandomBytes(64 * 1024, 5)) << "nieprawidłowa liczba" << 0;
    QTest::newRow("truncated in a row") << BadFile::Of("3 3\n.*.\n..*\n**") << "" << 4;
    QTest::newRow("truncated in the header") << BadFile::Of("3") << "" << 0;
    // A NUL ends a header number like a blank and is a dead cell in a row.
    QTest::newRow("NUL bytes") << BadFile::Of(Bytes("\0\0"
                                                    "3\0"
                                                    "3\n.*.\n..*\n*\0*\n"))
                               << "" << 4;
    QTest::newRow("1 MiB row") << BadFile::Of("3 3\n" + OneLine(OneMiB, '*') + "\n..*\n***\n") << "" << 7;
    QTest::newRow("1 MiB header line") << BadFile::Of("3 3 " + OneLine(OneMiB, 'x') + "\n.*.\n..*\n***\n") << "" << 5;
    QTest::newRow("1 MiB number") << BadFile::Of(OneLine(OneMiB, '7')) << "nieprawidłowa liczba" << 0;
    QTest::newRow("50 MB after the shape") << BadFile::Huge(Glider) << "" << 5;
    QTest::newRow("50 MB of NUL bytes") << BadFile::Huge("") << "" << 0;
    QTest::newRow("too large to show") << BadFile::Of("60 60\n" + OneLine(60, '*')) << "" << 0;
    QTest::newRow("named pipe") << BadFile::Fifo() << NotRegularFile << 0;
    QTest::newRow("link to /dev/zero") << BadFile::DevZero() << NotRegularFile << 0;
}

// Rows that damage a pattern file of either format. Columns: the file's
// name, the damage, the expected reason, the live cells of the preview
// afterwards.
void AddPatternFileRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<BadFile>("file");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("live");

    const QByteArray rle = "x = 3, y = 3\nbo$2bo$3o!\n";
    const QByteArray cells = ".O.\n..O\nOOO\n";
    for (const char* name : {"zly.rle", "zly.cells"}) {
        const auto row = [name](const char* damage) -> QTestData& {
            return QTest::newRow((QString(name) + ": " + damage).toUtf8().constData()) << QString(name);
        };
        row("missing") << BadFile::Missing() << "Nie ma takiego pliku ani katalogu" << 0;
        row("directory") << BadFile::Directory() << "To jest katalog, a nie plik" << 0;
        const bool isRle = std::string(name) == "zly.rle";
        row("50 MB of NUL bytes") << BadFile::Huge("") << (isRle ? "nagłówek nie ma postaci" : "bajt 0x00") << 0;
    }
    QTest::newRow("zly.rle: empty") << "zly.rle" << BadFile::Of("") << "brak nagłówka" << 0;
    QTest::newRow("zly.rle: 64 KiB random") << "zly.rle" << BadFile::Of(RandomBytes(64 * 1024, 5)) << "wiersz 1: " << 0;
    QTest::newRow("zly.rle: truncated") << "zly.rle" << BadFile::Of("x = 3, y = 3\nbo$2bo$3") << "przed znakiem „!”"
                                        << 0;
    QTest::newRow("zly.rle: NUL bytes") << "zly.rle" << BadFile::Of(Bytes("x = 3, y = 3\nbo$2bo\0")) << "bajt 0x00"
                                        << 0;
    QTest::newRow("zly.rle: 1 MiB comment")
        << "zly.rle" << BadFile::Of("#" + OneLine(OneMiB, 'x') + "\n" + rle) << "" << 5;
    // The run makes the pattern 1 MiB wide, no cell dropped: too large for
    // the preview, left out as any shape too large is.
    QTest::newRow("zly.rle: 1 MiB run") << "zly.rle"
                                        << BadFile::Of("x = 3, y = 3\n" + OneLine(OneMiB, 'o') + "$2bo$3o!") << "" << 0;
    QTest::newRow("zly.rle: 50 MB after the pattern") << "zly.rle" << BadFile::Huge(rle) << "" << 5;
    QTest::newRow("zly.rle: too large to show")
        << "zly.rle" << BadFile::Of("x = 60, y = 60\n" + OneLine(60, 'o')) << "" << 0;
    QTest::newRow("zly.cells: empty") << "zly.cells" << BadFile::Of("") << "" << 0;
    QTest::newRow("zly.cells: 64 KiB random")
        << "zly.cells" << BadFile::Of(RandomBytes(64 * 1024, 5)) << "nieoczekiwany znak" << 0;
    QTest::newRow("zly.cells: NUL bytes") << "zly.cells" << BadFile::Of(Bytes(".O.\n..O\nO\0O\n")) << "bajt 0x00" << 0;
    QTest::newRow("zly.cells: 1 MiB comment")
        << "zly.cells" << BadFile::Of("!" + OneLine(OneMiB, 'x') + "\n" + cells) << "" << 5;
    QTest::newRow("zly.cells: 1 MiB row") << "zly.cells" << BadFile::Of(OneLine(OneMiB, 'O') + "\n") << "" << 0;
    // No end mark: the NUL bytes after the rows are read as a row, and refused.
    QTest::newRow("zly.cells: 50 MB after the pattern") << "zly.cells" << BadFile::Huge(cells) << "bajt 0x00" << 0;
    QTest::newRow("zly.cells: too large to show")
        << "zly.cells" << BadFile::Of(QByteArray("O\n").repeated(60)) << "" << 0;
}

} // namespace

class DataFilesTest : public QObject {
    Q_OBJECT
private slots:
    void rulesCatalogue_data();
    void rulesCatalogue();
    void rulesEntries_data();
    void rulesEntries();
    void shapeCatalogue_data();
    void shapeCatalogue();
    void shapeEntries_data();
    void shapeEntries();
    void gliderFile_data();
    void gliderFile();
    void pickedShapeFile_data();
    void pickedShapeFile();
    void pickedPatternFile_data();
    void pickedPatternFile();
    void spritePicture_data();
    void spritePicture();
    void openedBoardFile_data();
    void openedBoardFile();
};

// Catalogue rows shared by "rules.txt" and "shapelist.txt": the damage, the
// reason expected, and how many entries the list shows (-1: any number).
static void AddCatalogueRows(const QByteArray& good, const QByteArray& firstLine)
{
    QTest::addColumn<BadFile>("file");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("entries");

    QTest::newRow("missing") << BadFile::Missing() << "Nie ma takiego pliku ani katalogu" << 0;
    QTest::newRow("directory") << BadFile::Directory() << "To jest katalog, a nie plik" << 0;
    QTest::newRow("empty") << BadFile::Of("") << "" << 0;
    QTest::newRow("64 KiB random") << BadFile::Of(RandomBytes(64 * 1024, 7)) << "" << -1;
    QTest::newRow("truncated") << BadFile::Of(good.left(good.size() - 4)) << "" << 3;
    QTest::newRow("NUL bytes") << BadFile::Of(firstLine + '\0' + good) << "" << 1;
    QTest::newRow("1 MiB line") << BadFile::Of("D\xB3uga_" + OneLine(OneMiB, 'x') + " 23 3") << "" << 1;
    QTest::newRow("1 MiB of spaces") << BadFile::Of(OneLine(OneMiB, ' ') + "\n" + firstLine) << "" << 1;
    QTest::newRow("50 MB") << BadFile::Huge(good) << "plik jest za duży" << 0;
    QTest::newRow("named pipe") << BadFile::Fifo() << NotRegularFile << 0;
    QTest::newRow("link to /dev/zero") << BadFile::DevZero() << NotRegularFile << 0;
}

void DataFilesTest::rulesCatalogue_data()
{
    AddCatalogueRows("Standard 23 3\nHighLife 23 36\nNasiona - 2\n", "Standard 23 3\n");
}

// The dialog opens with whatever could be read; typing rules and saving
// still reaches the engine.
void DataFilesTest::rulesCatalogue()
{
    QFETCH(BadFile, file);
    QFETCH(QString, reason);
    QFETCH(int, entries);
    FormsFixture scratch(FormsFixture::IntactFiles);
    Place(scratch, "rules.txt", file);
    scratch.Start();
    QVERIFY(scratch.Errors().empty());

    int listed = -1;
    WhenModalShown([&](QWidget*) {
        listed = Find<QComboBox>(SettingsForm, "RulesList")->count();
        Find<QLineEdit>(SettingsForm, "StayAliveRule")->setText("1357");
        Find<QLineEdit>(SettingsForm, "BreedRule")->setText("1357");
        Find<QPushButton>(SettingsForm, "SaveBtn")->click();
    });
    Timed([] { Find<QAction>(Form1, "Zasady1")->trigger(); });

    ExpectMessages(scratch, 0, "rules.txt", reason);
    if (entries >= 0)
        QCOMPARE(listed, entries);
    QCOMPARE(QString::fromStdString(Engine().GetSurviveRule()), QString("1357"));
    ExpectBoardWorks();
}

// Entries read from "rules.txt": their names as shown, and what picking
// them puts into the fields or reports.
void DataFilesTest::rulesEntries_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("survive");
    QTest::addColumn<QString>("birth");

    QTest::newRow("name only") << QByteArray("Tylko_nazwa\n") << "Tylko nazwa"
                               << "(1)"
                               << "23"
                               << "3";
    QTest::newRow("no birth field") << QByteArray("\n\nJedno_pole 45\n") << "Jedno pole"
                                    << "(2)"
                                    << "45"
                                    << "3";
    QTest::newRow("Windows-1250 name") << QByteArray("\xAFycie_bez_\x9Cmierci 12345678 3\n") << "Życie bez śmierci"
                                       << ""
                                       << "12345678"
                                       << "3";
    // A file in UTF-8 is read as UTF-8; one byte that is not UTF-8 makes
    // the whole file Windows-1250.
    QTest::newRow("UTF-8 name") << QByteArray("\xC5\xBBycie 34 34\n") << "Życie"
                                << ""
                                << "34"
                                << "34";
    QTest::newRow("UTF-8 name with a mark") << QByteArray("\xEF\xBB\xBF\xC5\xBBycie 34 34\n") << "Życie"
                                            << ""
                                            << "34"
                                            << "34";
    QTest::newRow("UTF-8 name, Windows-1250 byte") << QByteArray("\xC5\xBBycie 34 34\n\xB3\n") << "Ĺ»ycie"
                                                   << ""
                                                   << "34"
                                                   << "34";
}

void DataFilesTest::rulesEntries()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, shown);
    QFETCH(QString, reason);
    QFETCH(QString, survive);
    QFETCH(QString, birth);
    FormsFixture scratch(FormsFixture::IntactFiles);
    Place(scratch, "rules.txt", BadFile::Of(catalogue));
    scratch.Start();

    QString listed;
    QString fields;
    std::size_t errorsBeforePick = 99;
    WhenModalShown([&](QWidget*) {
        listed = Find<QComboBox>(SettingsForm, "RulesList")->itemText(0);
        errorsBeforePick = scratch.Errors().size();
        PickFromList(Find<QComboBox>(SettingsForm, "RulesList"), 0);
        fields = Find<QLineEdit>(SettingsForm, "StayAliveRule")->text() + "/" +
                 Find<QLineEdit>(SettingsForm, "BreedRule")->text();
        Find<QPushButton>(SettingsForm, "SaveBtn")->click();
    });
    Find<QAction>(Form1, "Zasady1")->trigger();

    QCOMPARE(errorsBeforePick, std::size_t{0});
    QCOMPARE(listed, shown);
    ExpectMessages(scratch, 0, "rules.txt", reason);
    QCOMPARE(fields, survive + "/" + birth);
    QCOMPARE(QString::fromStdString(Engine().GetSurviveRule()), survive);
    ExpectBoardWorks();
}

void DataFilesTest::shapeCatalogue_data()
{
    AddCatalogueRows(FormsFixture::IntactFile("shapelist.txt"), "Szybowiec glider.shp\n");
}

// The tool shows what could be read. After a failure at opening the glider
// is not loaded (the preview stays empty); otherwise it is. Once the file is
// repaired, the next showing lists the shapes and stamping works.
void DataFilesTest::shapeCatalogue()
{
    QFETCH(BadFile, file);
    QFETCH(QString, reason);
    QFETCH(int, entries);
    FormsFixture scratch(FormsFixture::IntactFiles);
    Place(scratch, "shapelist.txt", file);
    scratch.Start();

    Timed([] { OpenShapeTool(); });
    ExpectMessages(scratch, 0, "shapelist.txt", reason);
    if (entries >= 0)
        QCOMPARE(Find<QComboBox>(ShapeToolForm, "ShapeList")->count(), entries);
    const int gliderCells = reason.isEmpty() ? 5 : 0;
    QCOMPARE(LiveInPreview(), gliderCells);
    QCOMPARE(StampOnEmptyBoard(), gliderCells);
    ExpectBoardWorks();

    const std::size_t before = scratch.Errors().size();
    CloseShapeTool();
    Restore(scratch, "shapelist.txt");
    OpenShapeTool();
    QCOMPARE(Find<QComboBox>(ShapeToolForm, "ShapeList")->count(), 3);
    ExpectShapeToolWorks();
    QCOMPARE(scratch.Errors().size(), before);
}

// Entries of "shapelist.txt": a line without a file name, and file names in
// Windows-1250 (what the catalogue holds) and in UTF-8 in a catalogue that
// is otherwise Windows-1250 (found by its bytes as written), each naming a
// file that exists on disk under its UTF-8 name.
void DataFilesTest::shapeEntries_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("live");

    QTest::newRow("name only") << QByteArray("Bez_pliku\n") << "(1)"
                               << "shapelist.txt" << 5;
    QTest::newRow("Windows-1250 file name") << QByteArray("\xA3\xF3"
                                                          "dka \xB3\xF3"
                                                          "dka.shp\n")
                                            << ""
                                            << "" << 2;
    QTest::newRow("UTF-8 file name") << QByteArray("\xC5\x81\xC3\xB3"
                                                   "dka \xC5\x82\xC3\xB3"
                                                   "dka.shp\n")
                                     << ""
                                     << "" << 2;
    QTest::newRow("UTF-8 name of no file") << QByteArray("\xC5\x81\xC3\xB3"
                                                         "dka \xC5\x82\xC3\xB3"
                                                         "d\xC5\xBA.shp\n")
                                           << "Nie ma takiego pliku"
                                           << "shapes/"
                                              "\u0139\u201A\u0102\u0142"
                                              "d\u0139\u015F.shp"
                                           << 0;
}

void DataFilesTest::shapeEntries()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    QFETCH(QString, file);
    QFETCH(int, live);
    FormsFixture scratch(FormsFixture::IntactFiles);
    Place(scratch, "shapelist.txt", BadFile::Of(FormsFixture::IntactFile("shapelist.txt") + line));
    Place(scratch, QString::fromUtf8("shapes/łódka.shp"), BadFile::Of("2 1\n**\n"));
    scratch.Start();
    OpenShapeTool();
    QVERIFY(scratch.Errors().empty());

    PickFromList(Find<QComboBox>(ShapeToolForm, "ShapeList"), 3);
    ExpectMessages(scratch, 0, file, reason);
    QCOMPARE(LiveInPreview(), live);
    QCOMPARE(StampOnEmptyBoard(), live);
    ExpectShapeToolWorks();
}

void DataFilesTest::gliderFile_data() { AddShapeFileRows(); }

// "glider.shp" is read each time the tool is shown; after a bad one the
// list is filled all the same and another shape can be picked and stamped.
void DataFilesTest::gliderFile()
{
    QFETCH(BadFile, file);
    QFETCH(QString, reason);
    QFETCH(int, live);
    FormsFixture scratch(FormsFixture::IntactFiles);
    Place(scratch, "shapes/glider.shp", file);
    scratch.Start();

    Timed([] { OpenShapeTool(); });
    ExpectMessages(scratch, 0, "shapes/glider.shp", reason);
    QCOMPARE(Find<QComboBox>(ShapeToolForm, "ShapeList")->count(), 3);
    QCOMPARE(LiveInPreview(), live);
    QCOMPARE(StampOnEmptyBoard(), live);
    const std::size_t before = scratch.Errors().size();
    ExpectShapeToolWorks();
    ExpectBoardWorks();
    QCOMPARE(scratch.Errors().size(), before);
}

void DataFilesTest::pickedShapeFile_data() { AddShapeFileRows(); }

// A shape file picked from the list replaces the preview: after a bad one
// the preview holds what could be read, and the next pick works.
void DataFilesTest::pickedShapeFile()
{
    QFETCH(BadFile, file);
    QFETCH(QString, reason);
    QFETCH(int, live);
    FormsFixture scratch(FormsFixture::IntactFiles);
    Place(scratch, "shapes/zly.shp", file);
    scratch.Start();
    OpenShapeTool();
    QVERIFY(scratch.Errors().empty());

    Timed([] { PickFromList(Find<QComboBox>(ShapeToolForm, "ShapeList"), 2); });
    ExpectMessages(scratch, 0, "shapes/zly.shp", reason);
    QCOMPARE(LiveInPreview(), live);
    QCOMPARE(StampOnEmptyBoard(), live);
    const std::size_t before = scratch.Errors().size();
    ExpectShapeToolWorks();
    QCOMPARE(scratch.Errors().size(), before);
}

void DataFilesTest::pickedPatternFile_data() { AddPatternFileRows(); }

// The same for the RLE and plaintext readers: one message naming the file,
// read no further than needed, and the shape tool goes on working.
void DataFilesTest::pickedPatternFile()
{
    QFETCH(QString, name);
    QFETCH(BadFile, file);
    QFETCH(QString, reason);
    QFETCH(int, live);
    FormsFixture scratch(FormsFixture::IntactFiles);
    Place(scratch, "shapelist.txt",
          BadFile::Of(FormsFixture::IntactFile("shapelist.txt") + "Wz\xF3r " + name.toUtf8() + "\n"));
    Place(scratch, "shapes/" + name, file);
    scratch.Start();
    OpenShapeTool();
    QVERIFY(scratch.Errors().empty());

    Timed([] { PickFromList(Find<QComboBox>(ShapeToolForm, "ShapeList"), 3); });
    ExpectMessages(scratch, 0, "shapes/" + name, reason);
    QCOMPARE(LiveInPreview(), live);
    QCOMPARE(StampOnEmptyBoard(), live);
    const std::size_t before = scratch.Errors().size();
    ExpectShapeToolWorks();
    QCOMPARE(scratch.Errors().size(), before);
}

void DataFilesTest::spritePicture_data()
{
    QTest::addColumn<BadFile>("file");
    QTest::addColumn<QString>("reason");

    const QByteArray good = FormsFixture::IntactFile("pacman.bmp");
    QByteArray blackPixels = good;
    blackPixels.replace(54, good.size() - 54, QByteArray(good.size() - 54, '\0'));
    QByteArray huge = good;
    const char side[4] = {'\xA0', '\x86', '\x01', '\x00'}; // 100 000, little-endian
    huge.replace(18, 4, side, 4);
    huge.replace(22, 4, side, 4);

    QTest::newRow("missing") << BadFile::Missing() << "Nie ma takiego pliku ani katalogu";
    QTest::newRow("directory") << BadFile::Directory() << "To jest katalog, a nie plik";
    QTest::newRow("empty") << BadFile::Of("") << "to nie jest plik obrazu BMP";
    QTest::newRow("64 KiB random") << BadFile::Of(RandomBytes(64 * 1024, 3)) << "to nie jest plik obrazu BMP";
    QTest::newRow("64 KiB random after BM") << BadFile::Of("BM" + RandomBytes(64 * 1024, 3)) << "jest uszkodzony";
    QTest::newRow("truncated pixels") << BadFile::Of(good.left(good.size() / 2)) << "plik jest obcięty";
    QTest::newRow("truncated header") << BadFile::Of(good.left(20)) << "plik jest obcięty";
    QTest::newRow("NUL pixels") << BadFile::Of(blackPixels) << "";
    QTest::newRow("1 MiB line") << BadFile::Of("BM" + OneLine(OneMiB, 'x')) << "obraz jest za duży";
    QTest::newRow("50 MB") << BadFile::Huge(good) << "plik jest za duży";
    QTest::newRow("100000 x 100000 header") << BadFile::Of(huge) << "obraz jest za duży";
    QTest::newRow("named pipe") << BadFile::Fifo() << NotRegularFile;
    QTest::newRow("link to /dev/zero") << BadFile::DevZero() << NotRegularFile;
}

// The picture is read once, at start-up: a bad one is reported once, the
// windows come up, and the board and the sprite walk (with an empty
// picture) work.
void DataFilesTest::spritePicture()
{
    QFETCH(BadFile, file);
    QFETCH(QString, reason);
    FormsFixture scratch(FormsFixture::IntactFiles);
    Place(scratch, "pacman.bmp", file);

    Timed([&] { scratch.Start(); });
    ExpectMessages(scratch, 0, "pacman.bmp", reason);
    QVERIFY(Form1->isVisible());
    QCOMPARE(Form1->Session().SpriteWidth() == 0, !reason.isEmpty());
    ExpectBoardWorks();

    const std::size_t before = scratch.Errors().size();
    Find<QAction>(Form1, "PacmanButton")->trigger();
    QVERIFY(Form1->Session().Walking());
    for (int step = 0; step < 100; ++step)
        Form1->Session().Step();
    QVERIFY(Form1->Session().Walking());
    Find<QAction>(Form1, "PacmanButton")->trigger();
    QVERIFY(!Form1->Session().Walking());
    ExpectBoardWorks();
    QCOMPARE(scratch.Errors().size(), before);
}

PLATFORM_TEST_MAIN(DataFilesTest)
#include "data_files_test.moc"

void DataFilesTest::openedBoardFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<BadFile>("file");
    QTest::addColumn<QString>("reason"); // empty: the file opens
    QTest::addColumn<int>("live");       // the live cells after opening

    const QByteArray rle = "x = 3, y = 3\nbo$2bo$3o!\n";
    QTest::newRow("missing") << "plansza.rle" << BadFile::Missing() << "Nie ma takiego pliku ani katalogu" << 0;
    QTest::newRow("directory") << "plansza.rle" << BadFile::Directory() << "To jest katalog, a nie plik" << 0;
    QTest::newRow("named pipe") << "plansza.rle" << BadFile::Fifo() << NotRegularFile << 0;
    QTest::newRow("link to /dev/zero") << "plansza.rle" << BadFile::DevZero() << NotRegularFile << 0;
    QTest::newRow("empty") << "plansza.rle" << BadFile::Of("") << "brak nagłówka" << 0;
    QTest::newRow("64 KiB random") << "plansza.rle" << BadFile::Of(RandomBytes(64 * 1024, 5)) << "wiersz 1: " << 0;
    QTest::newRow("64 KiB random, no extension")
        << "plansza" << BadFile::Of(RandomBytes(64 * 1024, 5)) << "nieoczekiwany znak" << 0;
    QTest::newRow("1 MiB comment") << "plansza.rle" << BadFile::Of("#" + OneLine(OneMiB, 'x') + "\n" + rle) << "" << 5;
    QTest::newRow("1 MiB of colours") << "plansza.rle"
                                      << BadFile::Of("#C colours: " + OneLine(OneMiB, '1') + "\n" + rle) << "" << 5;
    QTest::newRow("50 MB after the pattern") << "plansza.rle" << BadFile::Huge(rle) << "" << 5;
    QTest::newRow("50 MB of NUL bytes") << "plansza.cells" << BadFile::Huge("") << "bajt 0x00" << 0;
    QTest::newRow("1 MiB row") << "plansza.cells" << BadFile::Of(OneLine(OneMiB, 'O') + "\n")
                               << "wzór jest większy niż plansza" << 0;
    // The other formats and gzip.
    QTest::newRow("gzip of 64 KiB random")
        << "plansza.rle.gz" << BadFile::Of(QByteArray::fromStdString(Gzipped(RandomBytes(64 * 1024, 5).toStdString())))
        << "wiersz 1: " << 0;
    QTest::newRow("gzip header, then random")
        << "plansza.rle.gz" << BadFile::Of("\x1f\x8b" + RandomBytes(64 * 1024, 5)) << "plik gzip jest uszkodzony" << 0;
    QTest::newRow("Life 1.05, 1 MiB row")
        << "plansza.lif" << BadFile::Of("#Life 1.05\n" + OneLine(OneMiB, '*')) << "wzór ma 1048576 × 1 komórek" << 0;
    QTest::newRow("Life 1.06, one cell 100000 times")
        << "plansza.lif" << BadFile::Of("#Life 1.06\n" + QByteArray("-7 9\n").repeated(100000)) << "" << 1;
    QTest::newRow("macrocell, 64 KiB random after its line")
        << "plansza.mc" << BadFile::Of("[M2]\n" + RandomBytes(64 * 1024, 5)) << "wiersz 2: " << 0;
}

// Opening a damaged board file: one message naming the file, read no further
// than needed, and the board as it was.
void DataFilesTest::openedBoardFile()
{
    QFETCH(QString, name);
    QFETCH(BadFile, file);
    QFETCH(QString, reason);
    QFETCH(int, live);
    FormsFixture scratch;
    Place(scratch, name, file);
    const auto answer = [&scratch, name](QWidget*, const QString&, const QString&, const QString&) {
        return scratch.Path(name);
    };
    Form1->SetFileNameAskers(answer, answer);
    Form1->Session().Engine().SetCell(1, 1, CellEdit::Live);

    Timed([] { Find<QAction>(Form1, "Otworzplansze1")->trigger(); });
    ExpectMessages(scratch, 0, name, reason);
    QCOMPARE(LiveOnBoard(), reason.isEmpty() ? live : 1);
    QCOMPARE(Cell(1, 1) != 0, !reason.isEmpty());
    ExpectBoardWorks();
}
