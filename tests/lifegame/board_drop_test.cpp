// A board file dragged from a file manager onto the main window: one local
// file is taken and opens as "Otwórz planszę" opens it; anything else is
// refused while still being dragged, and changes nothing.

#include "FormsFixture.h"
#include "TestMain.h"

#include "Forms.h"
#include "PaintBox.h"
#include "Unit1.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace lifegame;

namespace {

const QByteArray Glider = "!Name: Glider\n.O.\n..O\nOOO\n";

std::unique_ptr<QMimeData> Files(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

// Drags the data over the board and drops it there, as a file manager does.
// Returns whether the window took the drag; the drop's opening is left to
// the event loop.
bool DragAndDrop(const QMimeData& data)
{
    QWidget* board = Form1->DrawArea;
    const QPoint point = board->rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(board, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(board, &drop);
    return drop.isAccepted();
}

} // namespace

class BoardDropTest : public QObject {
    Q_OBJECT
private slots:
    void aDroppedFileOpens();
    void aDroppedFileThatCannotBeOpenedSaysWhy();
    void otherDragsAreRefused();
};

void BoardDropTest::aDroppedFileOpens()
{
    FormsFixture forms;
    forms.WriteFile("glider.cells", Glider);
    QVERIFY(DragAndDrop(*Files({QUrl::fromLocalFile(forms.Path("glider.cells"))})));
    QTRY_COMPARE(LiveOnBoard(), 5);
    QVERIFY(forms.Errors().empty());
    // Undone as an opened file is.
    Find<QAction>(Form1, "Cofnij1")->trigger();
    QCOMPARE(LiveOnBoard(), 0);
}

void BoardDropTest::aDroppedFileThatCannotBeOpenedSaysWhy()
{
    FormsFixture forms;
    forms.WriteFile("broken.rle", QByteArray("x = 3, y = 3\nbo$2bo$3o"));
    QVERIFY(DragAndDrop(*Files({QUrl::fromLocalFile(forms.Path("broken.rle"))})));
    QTRY_COMPARE(forms.Errors().size(), std::size_t{1});
    QVERIFY(QString::fromStdString(forms.Errors().front()).contains("broken.rle"));
    QCOMPARE(LiveOnBoard(), 0);
}

void BoardDropTest::otherDragsAreRefused()
{
    FormsFixture forms;
    forms.WriteFile("glider.cells", Glider);
    forms.WriteFile("other.cells", Glider);
    const QUrl glider = QUrl::fromLocalFile(forms.Path("glider.cells"));
    QVERIFY(!DragAndDrop(*Files({glider, QUrl::fromLocalFile(forms.Path("other.cells"))})));
    QVERIFY(!DragAndDrop(*Files({QUrl("https://example.org/glider.cells")})));
    QMimeData text;
    text.setText(QString::fromLatin1(Glider));
    QVERIFY(!DragAndDrop(text));
    // Nor while "Otwórz planszę" cannot be chosen.
    Find<QAction>(Form1, "Otworzplansze1")->setEnabled(false);
    QVERIFY(!DragAndDrop(*Files({glider})));
    QTest::qWait(20);
    QCOMPARE(LiveOnBoard(), 0);
    QVERIFY(forms.Errors().empty());
}

PLATFORM_TEST_MAIN(BoardDropTest)
#include "board_drop_test.moc"
