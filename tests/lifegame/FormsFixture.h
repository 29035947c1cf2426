#pragma once
// Creates the four windows of lifegame in a scratch working directory, as the
// program's start-up does, and records the error messages they report.

#include <QImage>
#include <QString>
#include <Qt>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

class CLifeSimulation;
class QWidget;

class FormsFixture {
public:
    // How the sprite picture of the working directory is made before start-up.
    enum class Sprite { TestPicture, Missing, Corrupt, Directory };

    explicit FormsFixture(Sprite sprite = Sprite::TestPicture);
    ~FormsFixture();

    FormsFixture(const FormsFixture&) = delete;
    FormsFixture& operator=(const FormsFixture&) = delete;

    // Writes a file into the working directory.
    void WriteFile(const QString& name, const QByteArray& bytes) const;
    QString Path(const QString& name) const { return dir_.filePath(name); }

    std::vector<std::string> errors;

    // The 32 x 32 test sprite: grey, with a red top-left and a blue
    // bottom-right pixel, so a mirrored drawing can be told apart.
    static QImage TestSprite();

private:
    QTemporaryDir dir_;
    QString previousDir_;
};

// The state of the windows, as the tests read it.

// The engine of the main window.
CLifeSimulation& Engine();
// The value of a cell of the main board, border included.
int Cell(int column, int row);
// The live cells of the whole main board, border included.
int LiveOnBoard();
// The value of a cell of the shape tool's preview, border included.
int PreviewCell(int column, int row);
// The live cells of the whole preview board, border included.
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
