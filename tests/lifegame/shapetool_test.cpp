// The shape tool: its catalogue and preview, insert mode and stamping onto
// the main board, and the faults of its files.

#include "FormsFixture.h"
#include "ListPick.h"
#include "TestMain.h"

#include "Forms.h"
#include "PaintBox.h"
#include "Unit1.h"
#include "shapelib.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Windows-1250: "\xB3\xF3d\x9F.shp" is łódź.shp.
const QByteArray Catalogue = "Szybowiec glider.shp\n"
                             "Kreska_dwie line_2.shp extra\n"
                             "Bez_pliku\n"
                             "Zgubiony missing.shp\n"
                             "\xA3\xF3" "dka \xB3\xF3" "d\x9F.shp\n";

// missing.shp is never written here, so the catalogue's fourth entry names a file that does not
// exist. With withGlider false the glider, which the tool previews on opening, is absent as well.
void WriteShapes(FormsFixture& forms, bool withGlider = true)
{
    forms.WriteFile("shapelist.txt", Catalogue);
    QDir(forms.Path("")).mkdir("shapes");
    // The first line holds width and height, and the rows follow with * for a live cell. The
    // glider has five live cells, the count the tests look for.
    if (withGlider)
        forms.WriteFile("shapes/glider.shp", "3 3\n.*.\n..*\n***\n");
    forms.WriteFile("shapes/line_2.shp", "2 1\n**\n");
    forms.WriteFile(QString::fromUtf8("shapes/łódź.shp"), "1 1\n*\n");
}

void OpenTool()
{
    Form1->Wstawksztat1->trigger();
    QVERIFY(ShapeToolForm->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(ShapeToolForm));
}

// A press on the main board at the middle of the 0-based cell (column, row).
void PressCell(int column, int row) { ClickAt(Form1->DrawArea, Qt::LeftButton, 8 * column + 4, 8 * row + 4); }

} // namespace

// QtTest runs the private slots in the order they are declared. Each test builds its own
// FormsFixture first and writes its files again, so none of them leans on the one before it.
class ShapeToolTest : public QObject {
    Q_OBJECT
private slots:
    void showingListsTheCatalogueAndPreviewsTheGlider();
    void pickingLoadsAndDrawsTheShape();
    void insertModeStampsAroundThePressedCell();
    void cancelLeavesInsertModeAndTheNextShowStartsAfresh();
    void closeBoxKeepsInsertModeAndTheShape();
    void faultsOfTheFilesAreReported();
    void missingCatalogueKeepsThePreview();
    void utf8CatalogueListsPatternFiles();
    void pickingTheSelectedShapeAgainReadsItsFileAgain();
    void typingInTheListPreviewsTheShapeTheTextBegins();
    void shapesCommandGivesTheShapeListTheFocus();
};

// Opening the tool fills the list and previews the glider without selecting an entry. No error is
// expected, although one entry lacks a file name and another names a missing file: an entry's file
// matters when it is picked, not when the list is filled.
void ShapeToolTest::showingListsTheCatalogueAndPreviewsTheGlider()
{
    FormsFixture forms;
    WriteShapes(forms);
    OpenTool();
    QVERIFY(forms.errors.empty());
    QCOMPARE(ShapeToolForm->ShapeList->count(), 5);
    QCOMPARE(ShapeToolForm->ShapeList->itemText(1), QString("Kreska dwie"));
    QCOMPARE(ShapeToolForm->ShapeList->itemText(4), QString("Łódka"));
    QCOMPARE(ShapeToolForm->ShapeList->currentIndex(), -1);
    QCOMPARE(ShapeToolForm->ShapeList->currentText(), QString());
    // The preview is 48 cells wide (384 pixels at 8 a cell) and counts cells from 1. A shape of 3
    // centred there starts at 1 + (48 - 3) / 2 = 23 in whole numbers, so the live cell in the
    // glider's top row is (24, 23).
    QCOMPARE(ShapeToolForm->GetPreview().ShapeLeft, 23);
    QCOMPARE(ShapeToolForm->GetPreview().ShapeTop, 23);
    QCOMPARE(LiveInPreview(), 5);
    QVERIFY(PreviewCell(24, 23) != 0);

    // The preview is drawn in black and white: cell (24, 23) is black.
    const QImage preview = ShapeToolForm->PaintBox1->grab().toImage();
    QCOMPARE(preview.size(), QSize(384, 384));
    // Pixels count from 0, so cell (24, 23) begins at 8 * 23 = 184 across and 8 * 22 = 176 down;
    // the 3 added lands inside the cell. The second pixel is one cell to the left, where the
    // glider has a dead cell.
    QCOMPARE(preview.pixel(8 * 23 + 3, 8 * 22 + 3), qRgb(0, 0, 0));
    QCOMPARE(preview.pixel(8 * 22 + 3, 8 * 22 + 3), qRgb(255, 255, 255));
}

void ShapeToolTest::pickingLoadsAndDrawsTheShape()
{
    FormsFixture forms;
    WriteShapes(forms);
    OpenTool();
    PickFromList(ShapeToolForm->ShapeList, 1);
    QCOMPARE(ShapeToolForm->GetPreview().ShapeWidth, 2);
    QCOMPARE(LiveInPreview(), 2);
    // The same centring for two cells by one gives column 1 + (48 - 2) / 2 = 24 and row 1 + (48 -
    // 1) / 2 = 24.
    QVERIFY(PreviewCell(24, 24) != 0 && PreviewCell(25, 24) != 0);
    QCOMPARE(ShownOnScreen(ShapeToolForm->PaintBox1).pixel(8 * 23 + 3, 8 * 23 + 3), qRgb(0, 0, 0));

    PickFromList(ShapeToolForm->ShapeList, 4); // a Windows-1250 file name
    QVERIFY(forms.errors.empty());
    QCOMPARE(LiveInPreview(), 1);
}

void ShapeToolTest::insertModeStampsAroundThePressedCell()
{
    FormsFixture forms;
    WriteShapes(forms);
    OpenTool();
    QTest::mouseClick(ShapeToolForm->BitBtn2, Qt::LeftButton);
    QVERIFY(Form1->IsInsertMode());
    QCOMPARE(Form1->DrawArea->cursor().shape(), Qt::CrossCursor);
    QVERIFY(ShapeToolForm->isVisible());

    // PressCell counts from 0 and Cell from 1, so this press is on cell (31, 31). The glider
    // starts one cell up and to the left, at (30, 30), and its dead middle falls on the pressed
    // cell.
    PressCell(30, 30);
    for (auto [column, row] : {std::pair{31, 30}, {32, 31}, {30, 32}, {31, 32}, {32, 32}})
        QVERIFY2(Cell(column, row) != 0, qPrintable(QString("%1,%2").arg(column).arg(row)));
    QCOMPARE(LiveOnBoard(), 5);
    QCOMPARE(Cell(31, 31), 0);
    QCOMPARE(Cell(24, 23) /* the preview's own place */, 0);
    const std::vector<int> first = {Cell(31, 30), Cell(32, 31), Cell(30, 32)};
    // A second stamp on the same place must write the same values again: insert mode sets cells
    // and does not toggle them.
    PressCell(30, 30);
    QCOMPARE((std::vector<int>{Cell(31, 30), Cell(32, 31), Cell(30, 32)}), first);
    QCOMPARE(LiveOnBoard(), 5);

    // A press on the corner cell (64, 64) lays the glider over columns and rows 63 to 65. Of its
    // five live cells just the top one, (64, 63), is on the board; the rest are cut off, so 5 + 1
    // = 6.
    PressCell(63, 63);
    QCOMPARE(LiveOnBoard(), 6);
    QVERIFY(Cell(64, 63) != 0);
    QCOMPARE(Engine().GetGeneration(), 0);
    QCOMPARE(Engine().GetBirths(), 0);
}

void ShapeToolTest::cancelLeavesInsertModeAndTheNextShowStartsAfresh()
{
    FormsFixture forms;
    WriteShapes(forms);
    OpenTool();
    ShapeToolForm->BitBtn2->click();
    PickFromList(ShapeToolForm->ShapeList, 1);
    QTest::mouseClick(ShapeToolForm->BitBtn1, Qt::LeftButton);
    QVERIFY(!ShapeToolForm->isVisible());
    QVERIFY(!Form1->IsInsertMode());
    QCOMPARE(Form1->DrawArea->cursor().shape(), Qt::ArrowCursor);

    OpenTool();
    QCOMPARE(ShapeToolForm->ShapeList->currentIndex(), -1);
    QCOMPARE(ShapeToolForm->GetPreview().ShapeWidth, 3);
    QCOMPARE(LiveInPreview(), 5);
    // Still five: showing the tool again replaces the entries and does not append the catalogue to
    // them.
    QCOMPARE(ShapeToolForm->ShapeList->count(), 5);

    // Esc is the cancel button too.
    ShapeToolForm->BitBtn2->click();
    QTest::keyClick(ShapeToolForm, Qt::Key_Escape);
    QVERIFY(!ShapeToolForm->isVisible());
    QVERIFY(!Form1->IsInsertMode());
}

void ShapeToolTest::closeBoxKeepsInsertModeAndTheShape()
{
    FormsFixture forms;
    WriteShapes(forms);
    OpenTool();
    PickFromList(ShapeToolForm->ShapeList, 1);
    ShapeToolForm->BitBtn2->click();
    ShapeToolForm->close();
    QVERIFY(!ShapeToolForm->isVisible());
    QVERIFY(Form1->IsInsertMode());
    // The press is on cell (11, 6). The shape starts half its size before that, in whole numbers:
    // column 11 - 2 / 2 = 10 and row 6 - 1 / 2 = 6.
    PressCell(10, 5);
    QVERIFY(Cell(10, 6) != 0 && Cell(11, 6) != 0);
    QCOMPARE(LiveOnBoard(), 2);
}

// Tells two faults apart: an entry without a file name leaves the present shape alone, while a
// named file that cannot be read empties the preview. Both add one message.
void ShapeToolTest::faultsOfTheFilesAreReported()
{
    FormsFixture forms;
    WriteShapes(forms, /*withGlider=*/false);
    OpenTool();
    QCOMPARE(forms.errors.size(), size_t(1));
    QVERIFY(QString::fromStdString(forms.errors[0]).contains(forms.Path("shapes/glider.shp")));
    QCOMPARE(ShapeToolForm->ShapeList->count(), 5); // the list is filled
    QCOMPARE(LiveInPreview(), 0);

    PickFromList(ShapeToolForm->ShapeList, 1);
    QCOMPARE(LiveInPreview(), 2);
    PickFromList(ShapeToolForm->ShapeList, 2); // no file-name field
    QCOMPARE(forms.errors.size(), size_t(2));
    QVERIFY(QString::fromStdString(forms.errors[1]).contains("1"));
    QCOMPARE(LiveInPreview(), 2); // nothing loaded, the shape stays

    PickFromList(ShapeToolForm->ShapeList, 3); // its file is missing
    QCOMPARE(forms.errors.size(), size_t(3));
    QVERIFY(QString::fromStdString(forms.errors[2]).contains(forms.Path("shapes/missing.shp")));
    QCOMPARE(LiveInPreview(), 0);

    Form1->SetInsertMode(true);
    PressCell(20, 20);
    QCOMPARE(LiveOnBoard(), 0);
}

void ShapeToolTest::missingCatalogueKeepsThePreview()
{
    FormsFixture forms;
    WriteShapes(forms);
    OpenTool();
    PickFromList(ShapeToolForm->ShapeList, 1);
    ShapeToolForm->close();
    // The glider's file is still there, so five live cells after reopening would mean the default
    // shape was loaded in spite of the failed catalogue; two mean that the line picked earlier was
    // kept.
    QFile::remove(forms.Path("shapelist.txt"));

    OpenTool();
    QCOMPARE(forms.errors.size(), size_t(1));
    QVERIFY(QString::fromStdString(forms.errors[0]).contains(forms.Path("shapelist.txt")));
    QCOMPARE(ShapeToolForm->ShapeList->count(), 0);
    QCOMPARE(LiveInPreview(), 2); // the default shape was not loaded
}

void ShapeToolTest::utf8CatalogueListsPatternFiles()
{
    FormsFixture forms;
    // The usual files are still needed: the opening preview reads glider.shp and the new
    // catalogue's first entry uses łódź.shp. The catalogue itself is overwritten next.
    WriteShapes(forms);
    // Saved by a Linux editor: UTF-8 with its mark; the shapes in the three
    // formats, the extension in any case.
    forms.WriteFile("shapelist.txt", "\xEF\xBB\xBF"
                                     "\xC5\x81\xC3\xB3" "dka \xC5\x82\xC3\xB3" "d\xC5\xBA.shp\r\n"
                                     "Statek statek.RLE\r\n"
                                     "Kreska kreska.cells\r\n"
                                     "Zepsuty zepsuty.rle\r\n");
    // The run lengths give the rows OO., O.O and .OO, hence six live cells and a width of 3.
    forms.WriteFile("shapes/statek.RLE", "#N Statek\nx = 3, y = 3, rule = B3/S23\n2o$obo$b2o!\n");
    forms.WriteFile("shapes/kreska.cells", "!Name: Kreska\nOOO\n");
    forms.WriteFile("shapes/zepsuty.rle", "x = 3, y = 3\n2o$obq$b2o!\n");
    OpenTool();
    QVERIFY(forms.errors.empty());
    QCOMPARE(ShapeToolForm->ShapeList->itemText(0), QString("Łódka"));

    PickFromList(ShapeToolForm->ShapeList, 0);
    QCOMPARE(LiveInPreview(), 1);
    PickFromList(ShapeToolForm->ShapeList, 1);
    QCOMPARE(LiveInPreview(), 6);
    QCOMPARE(ShapeToolForm->GetPreview().ShapeWidth, 3);
    PickFromList(ShapeToolForm->ShapeList, 2);
    QCOMPARE(LiveInPreview(), 3);
    QVERIFY(forms.errors.empty());

    // A malformed pattern: one message naming the file and the fault, and
    // an empty preview.
    PickFromList(ShapeToolForm->ShapeList, 3);
    QCOMPARE(forms.errors.size(), size_t(1));
    const QString message = QString::fromStdString(forms.errors[0]);
    QVERIFY2(message.contains(forms.Path("shapes/zepsuty.rle")) && message.contains("„q”"), qPrintable(message));
    QCOMPARE(LiveInPreview(), 0);
}

void ShapeToolTest::pickingTheSelectedShapeAgainReadsItsFileAgain()
{
    FormsFixture forms;
    WriteShapes(forms);
    forms.WriteFile("shapes/line_2.shp", "two by one\n");
    OpenTool();
    PickFromList(ShapeToolForm->ShapeList, 1);
    QCOMPARE(forms.errors.size(), size_t(1));
    QCOMPARE(LiveInPreview(), 0);

    // The user mends the file and picks the same entry again.
    forms.WriteFile("shapes/line_2.shp", "2 1\n**\n");
    // The index stays 1, and QComboBox sends no currentIndexChanged for an unchanged index, so the
    // reload must hang on something that also reports picking the same entry, as activated does.
    PickFromList(ShapeToolForm->ShapeList, 1);
    QCOMPARE(ShapeToolForm->ShapeList->currentIndex(), 1);
    QCOMPARE(forms.errors.size(), size_t(1));
    QCOMPARE(LiveInPreview(), 2);
}

void ShapeToolTest::typingInTheListPreviewsTheShapeTheTextBegins()
{
    FormsFixture forms;
    WriteShapes(forms);
    OpenTool();
    QLineEdit* field = ShapeToolForm->ShapeList->lineEdit();

    // "kr" begins "Kreska dwie": the field completes it, the entry is
    // selected and its shape previewed, and the typing goes on.
    QTest::keyClicks(ShapeToolForm->ShapeList, "kr");
    QCOMPARE(ShapeToolForm->ShapeList->currentIndex(), 1);
    QCOMPARE(LiveInPreview(), 2);
    // The typed letters keep their case and the completion after them is selected, so the next key
    // replaces it: an x leaves "krx".
    QCOMPARE(field->text(), QString("kreska dwie"));
    QCOMPARE(field->selectedText(), QString("eska dwie"));

    // A text that begins no name selects nothing and loads nothing.
    QTest::keyClick(ShapeToolForm->ShapeList, Qt::Key_X);
    QCOMPARE(field->text(), QString("krx"));
    QCOMPARE(ShapeToolForm->ShapeList->currentIndex(), -1);
    QCOMPARE(LiveInPreview(), 2);

    field->selectAll();
    QTest::keyClicks(ShapeToolForm->ShapeList, "SZ");
    QCOMPARE(ShapeToolForm->ShapeList->currentIndex(), 0);
    QCOMPARE(field->text(), QString("SZybowiec"));
    QCOMPARE(LiveInPreview(), 5);
    QVERIFY(forms.errors.empty());
}

void ShapeToolTest::shapesCommandGivesTheShapeListTheFocus()
{
    FormsFixture forms;
    WriteShapes(forms);
    OpenTool();
    // QApplication::focusWidget() is null while no window of the program is active, hence the
    // wait; QTRY_COMPARE then polls, since the focus may arrive a little later.
    QVERIFY(QTest::qWaitForWindowActive(ShapeToolForm));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ShapeToolForm->ShapeList));

    // Again while the tool is open, with its focus left on a button.
    ShapeToolForm->BitBtn2->setFocus();
    // Makes the main window active, so that the second command finds the tool open but inactive,
    // with BitBtn2 as its focus widget.
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->BtnInsertShapes->click();
    QVERIFY(QTest::qWaitForWindowActive(ShapeToolForm));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ShapeToolForm->ShapeList));

    // Typing goes into the list straight away.
    QTest::keyClicks(QApplication::focusWidget(), "kr");
    QCOMPARE(ShapeToolForm->ShapeList->currentIndex(), 1);
}

PLATFORM_TEST_MAIN(ShapeToolTest)
#include "shapetool_test.moc"
