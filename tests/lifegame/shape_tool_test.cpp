// The shape tool: its catalogue and preview, the insert mode and the shape it
// reports, stamping, and the faults of its files. The tool is tested alone,
// with a game of its own that takes the shapes it reports; the last tests
// drive it from the main window.

#include "FormsFixture.h"
#include "ListPick.h"
#include "TestMain.h"

#include "Forms.h"
#include "LifeSession.h"
#include "QtCanvas.h"
#include "ReferenceDrawing.h"
#include "Unit1.h"
#include "shapelib.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <random>

using namespace lifegame;

namespace {

// Windows-1250: "\xB3\xF3d\x9F.shp" is łódź.shp.
const QByteArray Catalogue = "Szybowiec glider.shp\n"
                             "Kreska_dwie line_2.shp extra\n"
                             "Bez_pliku\n"
                             "Zgubiony missing.shp\n"
                             "\xA3\xF3"
                             "dka \xB3\xF3"
                             "d\x9F.shp\n";

void WriteShapes(const ScratchFolder& forms, bool withGlider = true)
{
    forms.WriteFile("shapelist.txt", Catalogue);
    QDir(forms.Path("")).mkdir("shapes");
    if (withGlider)
        forms.WriteFile("shapes/glider.shp", "3 3\n.*.\n..*\n***\n");
    forms.WriteFile("shapes/line_2.shp", "2 1\n**\n");
    forms.WriteFile(QString::fromUtf8("shapes/łódź.shp"), "1 1\n*\n");
}

// The shape tool alone, in a scratch working directory, with a record of
// the insert mode it reports and a game of its own in insert mode, which
// takes the shapes the tool reports as the main window's does.
class ShapeTool : public ScratchFolder {
public:
    LifeSession Session{64, 64};
    TShapeToolForm Tool;
    QSignalSpy InsertMode{&Tool, &TShapeToolForm::InsertModeChanged};

    ShapeTool()
    {
        QObject::connect(&Tool, &TShapeToolForm::ShapeSelected,
                         [this](const ShapePreview& shape) { Session.SelectShape(shape); });
        Session.SetInsertMode(true);
    }

    QComboBox* ShapeList() const { return Find<QComboBox>(&Tool, "ShapeList"); }
    QPushButton* BitBtn1() const { return Find<QPushButton>(&Tool, "BitBtn1"); }
    QPushButton* BitBtn2() const { return Find<QPushButton>(&Tool, "BitBtn2"); }
    QWidget* PaintBox1() const { return Find<QWidget>(&Tool, "PaintBox1"); }

    void Open()
    {
        Tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Tool));
    }

    void Pick(int index) const { PickFromList(ShapeList(), index); }
    // The shape the tool reported last, which its preview shows.
    const ShapePreview& Shape() const { return Session.SelectedShape(); }
    int PreviewAt(int column, int row) const { return PreviewCell(Shape(), column, row); }
    int LivePreview() const { return LiveInPreview(Shape()); }

    // A press on the 0-based cell (column, row) in insert mode.
    void StampAt(int column, int row) { Session.Press({column + 1, row + 1}); }
    int BoardCell(int column, int row) const { return Session.Engine().CellAt(column, row); }
    int LiveOnBoard() const { return LiveCells(Session.Engine().GetBoard()); }

    // The preview board drawn whole by the reference drawing, DrawBoard, the
    // drawing the main board is held against too.
    QImage ReferenceDrawing() const
    {
        const ShapePreview& preview = Shape();
        QImage image(8 * preview.PreviewWidth, 8 * preview.PreviewHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        platform::QtCanvas canvas(painter, image.rect());
        DrawBoard(canvas, preview.Preview, preview.PreviewWidth, preview.PreviewHeight, DisplayMode::BlackWhite);
        return image;
    }

    // The insert modes reported, oldest first.
    QList<bool> Reported() const
    {
        QList<bool> modes;
        for (const QList<QVariant>& arguments : InsertMode)
            modes << arguments.at(0).toBool();
        return modes;
    }
};

void OpenTool()
{
    Find<QAction>(Form1, "Wstawksztat1")->trigger();
    QVERIFY(ShapeToolForm->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(ShapeToolForm));
}

// A press on the main board at the middle of the 0-based cell (column, row).
void PressCell(int column, int row)
{
    ClickAt(Find<QWidget>(Form1, "DrawArea"), Qt::LeftButton, 8 * column + 4, 8 * row + 4);
}

} // namespace

class ShapeToolTest : public QObject {
    Q_OBJECT
private slots:
    void showingListsTheCatalogueAndPreviewsTheGlider();
    void pickingLoadsAndDrawsTheShape();
    void previewLooksLikeTheReferenceDrawingThroughPicksPatternsAndShows();
    void insertButtonReportsInsertModeAndTheStampLandsAroundTheCell();
    void cancelReportsInsertModeOffAndTheNextShowStartsAfresh();
    void closeBoxReportsNothingAndKeepsTheShape();
    void faultsOfTheFilesAreReported();
    void missingCatalogueKeepsThePreview();
    void utf8CatalogueListsPatternFiles();
    void pickingTheSelectedShapeAgainReadsItsFileAgain();
    void typingInTheListPreviewsTheShapeTheTextBegins();
    void toolSwitchesTheMainWindowsInsertModeAndPressesStamp();
    void shapesCommandGivesTheShapeListTheFocus();
};

void ShapeToolTest::showingListsTheCatalogueAndPreviewsTheGlider()
{
    ShapeTool shapes;
    WriteShapes(shapes);
    shapes.Open();
    QVERIFY(shapes.Errors().empty());
    QCOMPARE(shapes.ShapeList()->count(), 5);
    QCOMPARE(shapes.ShapeList()->itemText(1), QString("Kreska dwie"));
    QCOMPARE(shapes.ShapeList()->itemText(4), QString("Łódka"));
    QCOMPARE(shapes.ShapeList()->currentIndex(), -1);
    QCOMPARE(shapes.ShapeList()->currentText(), QString());
    QCOMPARE(shapes.Shape().ShapeLeft, 23);
    QCOMPARE(shapes.Shape().ShapeTop, 23);
    QCOMPARE(shapes.LivePreview(), 5);
    QVERIFY(shapes.PreviewAt(24, 23) != 0);
    QVERIFY(shapes.InsertMode.isEmpty());

    // The preview is drawn in black and white: cell (24, 23) is black.
    const QImage preview = shapes.PaintBox1()->grab().toImage();
    QCOMPARE(preview.size(), QSize(384, 384));
    QCOMPARE(preview.pixel(8 * 23 + 3, 8 * 22 + 3), qRgb(0, 0, 0));
    QCOMPARE(preview.pixel(8 * 22 + 3, 8 * 22 + 3), qRgb(255, 255, 255));
}

void ShapeToolTest::pickingLoadsAndDrawsTheShape()
{
    ShapeTool shapes;
    WriteShapes(shapes);
    shapes.Open();
    shapes.Pick(1);
    QCOMPARE(shapes.Shape().ShapeWidth, 2);
    QCOMPARE(shapes.LivePreview(), 2);
    QVERIFY(shapes.PreviewAt(24, 24) != 0 && shapes.PreviewAt(25, 24) != 0);
    QCOMPARE(ShownOnScreen(shapes.PaintBox1()).pixel(8 * 23 + 3, 8 * 23 + 3), qRgb(0, 0, 0));

    shapes.Pick(4); // a Windows-1250 file name
    QVERIFY(shapes.Errors().empty());
    QCOMPARE(shapes.LivePreview(), 1);
}

void ShapeToolTest::previewLooksLikeTheReferenceDrawingThroughPicksPatternsAndShows()
{
    // The preview repaints only what changed since its last frame, so the
    // screen must follow every change whole; and a grab, which paints anew,
    // must show the same.
    ShapeTool shapes;
    WriteShapes(shapes);
    std::mt19937 random(23);
    Pattern busy;
    busy.Width = 40;
    busy.Height = 44;
    busy.Cells.resize(40 * 44);
    for (std::uint8_t& cell : busy.Cells)
        cell = random() % 3 == 0 ? static_cast<std::uint8_t>(1 + random() % 4) : DeadCell;

    const auto showsTheReference = [&shapes] {
        const QImage reference = shapes.ReferenceDrawing();
        return ShownOnScreen(shapes.PaintBox1()) == reference &&
               shapes.PaintBox1()->grab().toImage().convertToFormat(QImage::Format_RGB32) == reference;
    };
    shapes.Open();
    QVERIFY2(showsTheReference(), "the first show");
    shapes.Pick(1);
    QVERIFY2(showsTheReference(), "a pick");
    shapes.Tool.ShowPattern(busy);
    QVERIFY2(showsTheReference(), "a busy pattern");
    shapes.Pick(4);
    QVERIFY2(showsTheReference(), "a pick after the busy pattern");
    shapes.Tool.ShowPattern(busy);
    shapes.Tool.close();
    shapes.Open();
    QVERIFY2(showsTheReference(), "a show after a close");
}

void ShapeToolTest::insertButtonReportsInsertModeAndTheStampLandsAroundTheCell()
{
    ShapeTool shapes;
    WriteShapes(shapes);
    shapes.Open();
    QTest::mouseClick(shapes.BitBtn2(), Qt::LeftButton);
    QCOMPARE(shapes.Reported(), QList<bool>{true});
    QVERIFY(shapes.Tool.isVisible());

    shapes.StampAt(30, 30);
    for (auto [column, row] : {std::pair{31, 30}, {32, 31}, {30, 32}, {31, 32}, {32, 32}})
        QVERIFY2(shapes.BoardCell(column, row) != 0, qPrintable(QString("%1,%2").arg(column).arg(row)));
    QCOMPARE(shapes.LiveOnBoard(), 5);
    QCOMPARE(shapes.BoardCell(31, 31), 0);
    QCOMPARE(shapes.BoardCell(24, 23) /* the preview's own place */, 0);
    const std::vector<int> first = {shapes.BoardCell(31, 30), shapes.BoardCell(32, 31), shapes.BoardCell(30, 32)};
    shapes.StampAt(30, 30);
    QCOMPARE((std::vector<int>{shapes.BoardCell(31, 30), shapes.BoardCell(32, 31), shapes.BoardCell(30, 32)}), first);
    QCOMPARE(shapes.LiveOnBoard(), 5);

    // At the corner only the part inside the board is written.
    shapes.StampAt(63, 63);
    QCOMPARE(shapes.LiveOnBoard(), 6);
    QVERIFY(shapes.BoardCell(64, 63) != 0);
    QCOMPARE(shapes.Session.Engine().GetGeneration(), 0);
    QCOMPARE(shapes.Session.Engine().GetBirths(), 0);
    QCOMPARE(shapes.Reported(), QList<bool>{true});
}

void ShapeToolTest::cancelReportsInsertModeOffAndTheNextShowStartsAfresh()
{
    ShapeTool shapes;
    WriteShapes(shapes);
    shapes.Open();
    shapes.BitBtn2()->click();
    shapes.Pick(1);
    QTest::mouseClick(shapes.BitBtn1(), Qt::LeftButton);
    QVERIFY(!shapes.Tool.isVisible());
    QCOMPARE(shapes.Reported(), (QList<bool>{true, false}));

    shapes.Open();
    QCOMPARE(shapes.ShapeList()->currentIndex(), -1);
    QCOMPARE(shapes.Shape().ShapeWidth, 3);
    QCOMPARE(shapes.LivePreview(), 5);
    QCOMPARE(shapes.ShapeList()->count(), 5);

    // Esc is the cancel button too.
    shapes.BitBtn2()->click();
    QTest::keyClick(&shapes.Tool, Qt::Key_Escape);
    QVERIFY(!shapes.Tool.isVisible());
    QCOMPARE(shapes.Reported(), (QList<bool>{true, false, true, false}));
}

void ShapeToolTest::closeBoxReportsNothingAndKeepsTheShape()
{
    ShapeTool shapes;
    WriteShapes(shapes);
    shapes.Open();
    shapes.Pick(1);
    shapes.BitBtn2()->click();
    shapes.Tool.close();
    QVERIFY(!shapes.Tool.isVisible());
    QCOMPARE(shapes.Reported(), QList<bool>{true});
    shapes.StampAt(10, 5);
    QVERIFY(shapes.BoardCell(10, 6) != 0 && shapes.BoardCell(11, 6) != 0);
    QCOMPARE(shapes.LiveOnBoard(), 2);
}

void ShapeToolTest::faultsOfTheFilesAreReported()
{
    ShapeTool shapes;
    WriteShapes(shapes, /*withGlider=*/false);
    shapes.Open();
    QCOMPARE(shapes.Errors().size(), size_t(1));
    QVERIFY(QString::fromStdString(shapes.Errors()[0]).contains(shapes.Path("shapes/glider.shp")));
    QCOMPARE(shapes.ShapeList()->count(), 5); // the list is filled
    QCOMPARE(shapes.LivePreview(), 0);

    shapes.Pick(1);
    QCOMPARE(shapes.LivePreview(), 2);
    shapes.Pick(2); // no file-name field
    QCOMPARE(shapes.Errors().size(), size_t(2));
    QVERIFY(QString::fromStdString(shapes.Errors()[1]).contains("1"));
    QCOMPARE(shapes.LivePreview(), 2); // nothing loaded, the shape stays

    shapes.Pick(3); // its file is missing
    QCOMPARE(shapes.Errors().size(), size_t(3));
    QVERIFY(QString::fromStdString(shapes.Errors()[2]).contains(shapes.Path("shapes/missing.shp")));
    QCOMPARE(shapes.LivePreview(), 0);

    // An empty preview stamps nothing.
    shapes.StampAt(20, 20);
    QCOMPARE(shapes.LiveOnBoard(), 0);
}

void ShapeToolTest::missingCatalogueKeepsThePreview()
{
    ShapeTool shapes;
    WriteShapes(shapes);
    shapes.Open();
    shapes.Pick(1);
    shapes.Tool.close();
    QFile::remove(shapes.Path("shapelist.txt"));

    shapes.Open();
    QCOMPARE(shapes.Errors().size(), size_t(1));
    QVERIFY(QString::fromStdString(shapes.Errors()[0]).contains(shapes.Path("shapelist.txt")));
    QCOMPARE(shapes.ShapeList()->count(), 0);
    QCOMPARE(shapes.LivePreview(), 2); // the default shape was not loaded
}

void ShapeToolTest::utf8CatalogueListsPatternFiles()
{
    ShapeTool shapes;
    WriteShapes(shapes);
    // Saved by a Linux editor: UTF-8 with its mark; the shapes in the three
    // formats, the extension in any case.
    shapes.WriteFile("shapelist.txt", "\xEF\xBB\xBF"
                                      "\xC5\x81\xC3\xB3"
                                      "dka \xC5\x82\xC3\xB3"
                                      "d\xC5\xBA.shp\r\n"
                                      "Statek statek.RLE\r\n"
                                      "Kreska kreska.cells\r\n"
                                      "Zepsuty zepsuty.rle\r\n");
    shapes.WriteFile("shapes/statek.RLE", "#N Statek\nx = 3, y = 3, rule = B3/S23\n2o$obo$b2o!\n");
    shapes.WriteFile("shapes/kreska.cells", "!Name: Kreska\nOOO\n");
    shapes.WriteFile("shapes/zepsuty.rle", "x = 3, y = 3\n2o$obq$b2o!\n");
    shapes.Open();
    QVERIFY(shapes.Errors().empty());
    QCOMPARE(shapes.ShapeList()->itemText(0), QString("Łódka"));

    shapes.Pick(0);
    QCOMPARE(shapes.LivePreview(), 1);
    shapes.Pick(1);
    QCOMPARE(shapes.LivePreview(), 6);
    QCOMPARE(shapes.Shape().ShapeWidth, 3);
    shapes.Pick(2);
    QCOMPARE(shapes.LivePreview(), 3);
    QVERIFY(shapes.Errors().empty());

    // A malformed pattern: one message naming the file and the fault, and
    // an empty preview.
    shapes.Pick(3);
    QCOMPARE(shapes.Errors().size(), size_t(1));
    const QString message = QString::fromStdString(shapes.Errors()[0]);
    QVERIFY2(message.contains(shapes.Path("shapes/zepsuty.rle")) && message.contains("„q”"), qPrintable(message));
    QCOMPARE(shapes.LivePreview(), 0);
}

void ShapeToolTest::pickingTheSelectedShapeAgainReadsItsFileAgain()
{
    ShapeTool shapes;
    WriteShapes(shapes);
    shapes.WriteFile("shapes/line_2.shp", "two by one\n");
    shapes.Open();
    shapes.Pick(1);
    QCOMPARE(shapes.Errors().size(), size_t(1));
    QCOMPARE(shapes.LivePreview(), 0);

    // The user mends the file and picks the same entry again.
    shapes.WriteFile("shapes/line_2.shp", "2 1\n**\n");
    shapes.Pick(1);
    QCOMPARE(shapes.ShapeList()->currentIndex(), 1);
    QCOMPARE(shapes.Errors().size(), size_t(1));
    QCOMPARE(shapes.LivePreview(), 2);
}

void ShapeToolTest::typingInTheListPreviewsTheShapeTheTextBegins()
{
    ShapeTool shapes;
    WriteShapes(shapes);
    shapes.Open();
    QComboBox* list = shapes.ShapeList();
    QLineEdit* field = list->lineEdit();

    // "kr" begins "Kreska dwie": the field completes it, the entry is
    // selected and its shape previewed, and the typing goes on.
    QTest::keyClicks(list, "kr");
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(shapes.LivePreview(), 2);
    QCOMPARE(field->text(), QString("kreska dwie"));
    QCOMPARE(field->selectedText(), QString("eska dwie"));

    // A text that begins no name selects nothing and loads nothing.
    QTest::keyClick(list, Qt::Key_X);
    QCOMPARE(field->text(), QString("krx"));
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(shapes.LivePreview(), 2);

    field->selectAll();
    QTest::keyClicks(list, "SZ");
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(field->text(), QString("SZybowiec"));
    QCOMPARE(shapes.LivePreview(), 5);
    QVERIFY(shapes.Errors().empty());
}

// Wired by CreateForms: the tool's buttons switch the main window's insert
// mode and its cursor, and a press on the board then stamps the shape.
void ShapeToolTest::toolSwitchesTheMainWindowsInsertModeAndPressesStamp()
{
    FormsFixture forms;
    WriteShapes(forms);
    OpenTool();
    QWidget* board = Find<QWidget>(Form1, "DrawArea");
    Find<QPushButton>(ShapeToolForm, "BitBtn2")->click();
    QVERIFY(Form1->Session().InsertMode());
    QCOMPARE(board->cursor().shape(), Qt::CrossCursor);
    PressCell(30, 30);
    QCOMPARE(LiveOnBoard(), 5);
    QVERIFY(Cell(31, 30) != 0 && Cell(32, 32) != 0);

    // The close box leaves insert mode on; the cancel button, and Esc,
    // switch it off, and a press toggles a cell again.
    ShapeToolForm->close();
    QVERIFY(Form1->Session().InsertMode());
    OpenTool();
    Find<QPushButton>(ShapeToolForm, "BitBtn1")->click();
    QVERIFY(!Form1->Session().InsertMode());
    QCOMPARE(board->cursor().shape(), Qt::ArrowCursor);
    PressCell(10, 10);
    QCOMPARE(LiveOnBoard(), 6);
    QVERIFY(Cell(11, 11) != 0);

    OpenTool();
    Find<QPushButton>(ShapeToolForm, "BitBtn2")->click();
    QTest::keyClick(ShapeToolForm, Qt::Key_Escape);
    QVERIFY(!ShapeToolForm->isVisible());
    QVERIFY(!Form1->Session().InsertMode());
}

void ShapeToolTest::shapesCommandGivesTheShapeListTheFocus()
{
    FormsFixture forms;
    WriteShapes(forms);
    OpenTool();
    QComboBox* list = Find<QComboBox>(ShapeToolForm, "ShapeList");
    QVERIFY(QTest::qWaitForWindowActive(ShapeToolForm));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));

    // Again while the tool is open, with its focus left on a button.
    Find<QPushButton>(ShapeToolForm, "BitBtn2")->setFocus();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Find<QToolButton>(Form1, "BtnInsertShapes")->click();
    QVERIFY(QTest::qWaitForWindowActive(ShapeToolForm));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));

    // Typing goes into the list straight away.
    QTest::keyClicks(QApplication::focusWidget(), "kr");
    QCOMPARE(list->currentIndex(), 1);
}

PLATFORM_TEST_MAIN(ShapeToolTest)
#include "shape_tool_test.moc"
