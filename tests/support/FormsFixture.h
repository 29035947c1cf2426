#pragma once
// lifegame's four windows created as the program's start-up creates them,
// in a scratch working directory (a window tested alone needs only the
// ScratchFolder), and how the tests read and drive them.

#include "FindControl.h"
#include "LifeSimulation.h"
#include "ScratchFolder.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <string>
#include <vector>

class QWidget;
struct ShapePreview;

// The four windows, created and wired by CreateForms with the main window
// shown, in a scratch working directory.
class FormsFixture : public ScratchFolder {
public:
    // How the sprite picture of the working directory is made before start-up.
    enum class Sprite { TestPicture, Missing, Corrupt, Directory };
    // Chooses the start-up below.
    struct IntactFilesFirst {};
    static constexpr IntactFilesFirst IntactFiles{};

    explicit FormsFixture(Sprite sprite = Sprite::TestPicture);
    // Puts an intact set of lifegame's data files into the working directory
    // (IntactFile) and creates no window yet, so that a test can damage one
    // file before it calls Start.
    explicit FormsFixture(IntactFilesFirst);
    ~FormsFixture();

    FormsFixture(const FormsFixture&) = delete;
    FormsFixture& operator=(const FormsFixture&) = delete;

    // Creates the four windows and shows the main window.
    void Start();

    // The 32 x 32 test sprite: grey, with a red top-left and a blue
    // bottom-right pixel, so a mirrored drawing can be told apart.
    static QImage TestSprite();

    // The intact data files: "rules.txt" with two rule presets,
    // "shapelist.txt" with three shapes, "shapes/glider.shp", the two-cell
    // "shapes/dobry.shp", "shapes/zly.shp" (a glider under a Windows-1250
    // name) and "pacman.bmp", the test sprite.
    static const QStringList& IntactFileNames();
    static QByteArray IntactFile(const QString& name);

private:
    bool started_ = false;
};

// The live cells of a board, border included.
int LiveCells(const LSArray_t& board);
// The value of a cell of a shape's preview board, border included.
int PreviewCell(const ShapePreview& shape, int column, int row);
// The live cells of a shape's whole preview board, border included.
int LiveInPreview(const ShapePreview& shape);

// The state of the windows, as the tests read it.

// The engine of the main window's session.
CLifeSimulation& Engine();
// The text of status bar panel 0, 1 or 2 of the main window.
QString PanelText(int panel);
// The value of a cell of the main board, border included.
int Cell(int column, int row);
// The live cells of the whole main board, border included.
int LiveOnBoard();
// The value of a cell of the shape the shape tool previews and the main
// window's presses stamp, border included.
int PreviewCell(int column, int row);
// The live cells of that shape's whole preview board, border included.
int LiveInPreview();
// The paint area of the main window, painted anew.
QImage Grab();

// Presses and releases a mouse button at exactly (x, y) of the widget
// (QTest takes the point (0, 0) for the widget's centre).
void ClickAt(QWidget* widget, Qt::MouseButton button, int x, int y);

// What the screen shows of the widget now: the frame last drawn, as opposed
// to QWidget::grab(), which paints the widget anew.
QImage ShownOnScreen(QWidget* widget);

// Runs action once the next modal window is up, then closes that window, so
// that a test can open a modal dialog without hanging.
void WhenModalShown(std::function<void(QWidget* dialog)> action);
