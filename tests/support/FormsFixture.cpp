#include "FormsFixture.h"

#include "Forms.h"
#include "LifeSimulation.h"
#include "Unit1.h"
#include "shapelib.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace lifegame;

FormsFixture::FormsFixture(Sprite sprite)
{
    switch (sprite) {
    case Sprite::TestPicture: TestSprite().save(Path("pacman.bmp"), "BMP"); break;
    case Sprite::Missing: break;
    case Sprite::Corrupt: WriteFile("pacman.bmp", QByteArray("BM this is no picture at all")); break;
    case Sprite::Directory: QDir(Path("")).mkdir("pacman.bmp"); break;
    }
    Start();
}

FormsFixture::FormsFixture(IntactFilesFirst)
{
    MakeFolder("shapes");
    for (const QString& name : IntactFileNames())
        WriteFile(name, IntactFile(name));
}

FormsFixture::~FormsFixture()
{
    if (started_)
        DestroyForms();
}

void FormsFixture::Start()
{
    CreateForms();
    started_ = true;
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        qWarning("the main window was not exposed");
}

QImage FormsFixture::TestSprite()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(31, 31, qRgb(0, 0, 255));
    return image;
}

const QStringList& FormsFixture::IntactFileNames()
{
    static const QStringList names{"rules.txt",        "shapelist.txt",  "shapes/glider.shp",
                                   "shapes/dobry.shp", "shapes/zly.shp", "pacman.bmp"};
    return names;
}

QByteArray FormsFixture::IntactFile(const QString& name)
{
    if (name == "rules.txt")
        return "Standard 23 3\nHighLife 23 36\n";
    if (name == "shapelist.txt") // "Zły" in Windows-1250
        return "Szybowiec glider.shp\nDobry dobry.shp\nZ\xB3y zly.shp\n";
    if (name == "shapes/glider.shp" || name == "shapes/zly.shp")
        return "3 3\n.*.\n..*\n***\n";
    if (name == "shapes/dobry.shp")
        return "2 1\n**\n";
    if (name == "pacman.bmp") {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TestSprite().save(&buffer, "BMP");
        return bytes;
    }
    qFatal("no intact content for %s", qPrintable(name));
}

int LiveCells(const LSArray_t& board)
{
    int live = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
        live += board[i] != 0;
    return live;
}

int PreviewCell(const ShapePreview& shape, int column, int row)
{
    return shape.Preview[static_cast<std::size_t>(column + row * (shape.PreviewWidth + 2))];
}

int LiveInPreview(const ShapePreview& shape) { return LiveCells(shape.Preview); }

CLifeSimulation& Engine() { return Form1->Session().Engine(); }

QString PanelText(int panel) { return Find<QLabel>(Form1, QString("Panel%1").arg(panel).toUtf8().constData())->text(); }

int Cell(int column, int row) { return Engine().CellAt(column, row); }

int LiveOnBoard() { return LiveCells(Engine().GetBoard()); }

int PreviewCell(int column, int row) { return PreviewCell(Form1->Session().SelectedShape(), column, row); }

int LiveInPreview() { return LiveInPreview(Form1->Session().SelectedShape()); }

QImage Grab() { return Find<QWidget>(Form1, "DrawArea")->grab().toImage().convertToFormat(QImage::Format_RGB32); }

void ClickAt(QWidget* widget, Qt::MouseButton button, int x, int y)
{
    const QPointF local(x, y);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

QImage ShownOnScreen(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    const QPixmap shot =
        window->screen()->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height());
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

namespace {

void LookForModal(std::function<void(QWidget* dialog)> action, int triesLeft)
{
    QTimer::singleShot(10, [action = std::move(action), triesLeft] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            if (triesLeft > 0) // not up yet: look again shortly
                LookForModal(action, triesLeft - 1);
            return;
        }
        action(dialog);
        if (dialog->isVisible())
            dialog->close();
    });
}

} // namespace

void WhenModalShown(std::function<void(QWidget* dialog)> action) { LookForModal(std::move(action), 500); }
