#pragma once
// The main window of lifegame: the board, the simulation timer and its speed,
// the commands of the menu and the tool bar, the status bar, and the hidden
// sprite walk.

#include "Bitmap.h"
#include "BoardFrame.h"
#include "BoardHistory.h"
#include "CellCursor.h"
#include "LifeSimulation.h"
#include "SpriteWalk.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QSlider;
class QStatusBar;
class QTimer;
class QToolButton;
namespace platform {
class Canvas;
class CounterLabel;
class TPaintBox;
} // namespace platform

namespace lifegame {

class TAboutForm;
class TRandomFillForm;
class TSettingsForm;
class TShapeToolForm;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Components, named as the window's layout names them.
    QMenuBar* MainMenu1;
    QMenu* Gra1;
    QAction* OGrze2;
    QAction* Nowa1;
    QAction* Koniec1;
    QAction* N1;
    QAction* Kolory1;
    QAction* Zasady1;
    QAction* N2;
    QAction* N3;
    QAction* Wstawksztat1;
    QAction* PacmanButton;
    // The board menu: history, board files, the clipboard, random fill and
    // wrap-around edges.
    QMenu* Plansza1;
    QAction* Cofnij1;
    QAction* Ponow1;
    QAction* Krokwstecz1;
    QAction* Otworzplansze1;
    QAction* Zapiszplansze1;
    QAction* Zapiszobraz1;
    QAction* Kopiujplansze1;
    QAction* Wklejwzor1;
    QAction* Wypelnijlosowo1;
    QAction* Zawijajkrawedzie1;
    QWidget* ToolBar1;
    QFrame* ToolButton2;
    QFrame* ToolButton3;
    QSlider* TSpeedTrackbar;
    platform::TPaintBox* DrawArea;
    QAction* N4;
    QAction* Uruchomsymulacj1;
    QAction* Wykonajjedenkroksymulacji1;
    QFrame* ToolButton6;
    QStatusBar* StatusBar1;
    QTimer* SimulationTimer;
    QToolButton* BtnPlay;
    QToolButton* BtnIconHolder_Stop;
    QToolButton* BtnStep;
    QToolButton* BtnNew;
    QToolButton* BtnColorChange;
    QToolButton* BtnIconHolder_NoColor;
    QToolButton* BtnIconHolder_Play;
    QToolButton* BtnIconHolder_Color;
    QToolButton* BtnModifyRules;
    QToolButton* BtnInsertShapes;
    QToolButton* BtnAboutScreen;

    // The dialogs the window opens: the rules dialog, the shape tool, whose
    // shape a press on the board stamps in insert mode, and the About window.
    // A window given none opens none.
    void SetDialogs(TSettingsForm* settings, TShapeToolForm* shapeTool, TAboutForm* about);

    // One generation with its redraw and status texts.
    void DoStep();
    void SetRunning(bool on);
    void SetInsertMode(bool on);
    Palette GetDisplayMode() const { return DisplayMode; }
    void SetDisplayMode(Palette mode);
    void StartSpriteMode();
    void StopSpriteMode();
    // Called before anything changes the board, its counters, the rules or
    // the edges, so that the change can be undone: it records the state as
    // it is, as one action of the history. Steps record themselves (DoStep).
    void BeginBoardChange();
    // Redraws the board, and the sprite during its walk, at once.
    void RepaintBoard();

    // Asks the user for the name of a file to open or to save: the caption,
    // the folder or file name to start from and the filter of the file
    // dialog; an empty name when the user cancels. The window asks with the
    // desktop's file dialog; tests put their own answer in its place.
    using FileNameAsker =
        std::function<QString(QWidget* parent, const QString& caption, const QString& start, const QString& filter)>;
    void SetFileNameAskers(FileNameAsker open, FileNameAsker save);

    // The window's state, for the other windows and for tests.
    CLifeSimulation& GetEngine() const { return *Engine; }
    const BoardHistory& GetHistory() const { return history_; }
    bool IsRunning() const { return Running; }
    bool IsInsertMode() const { return InsertMode; }
    bool IsSpriteMode() const { return SpriteMode; }
    const platform::Bitmap& GetSpriteBitmap() const { return *SpriteBitmap; }
    std::int32_t GetSpriteX() const { return walk_.X(); }
    std::int32_t GetSpriteY() const { return walk_.Y(); }
    std::int32_t GetSpriteStep() const { return walk_.Step(); }
    // The text of status bar panel 0, 1 or 2.
    QString PanelText(int panel) const;
    // The board's keyboard cursor, and the cell under it as a screen reader
    // reads it.
    const CellCursor& GetCursor() const { return cursor_; }
    QString CursorCellText() const;

signals:
    // The window was closed, which ends the program.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenu();
    void CreateBoardMenu();
    void CreateToolBar();
    void CreateBoard();
    void CreateStatusBar();
    QToolButton* CreateSpeedButton(const char* name, int left, const QString& hint, const QPixmap& picture);
    QFrame* CreateSeparator(const char* name, int left);

    void OnFormCreate();
    void PaintBoard(platform::Canvas& canvas);
    // Hands the frame the board, the mode and the sprite as they are now;
    // returns the parts of the board to repaint.
    std::vector<platform::TRect> NextFrame();
    void AdvanceSprite();
    void SetWalkLockedButtonsEnabled(bool enabled);
    void NoteFocus(QWidget* now);
    QWidget* FocusedControl() const;

    // Frames the cursor's cell while the board has the focus, and tells a
    // screen reader when the cell it reads has changed.
    void ShowCursor();
    void AnnounceCursorCell();

    // Event handlers.
    void DrawAreaMouseDown(int x, int y);
    bool DrawAreaKeyDown(const QKeyEvent& event);
    void DrawAreaFocusChange(bool focused);
    void SimTimerAction();
    void TSpeedTrackbarChange();
    void Nowa1Click();
    void Kolory1Click();
    void Zasady1Click();
    void Wstawksztat1Click();
    void Uruchomsymulacj1Click();
    void Wykonajjedenkroksymulacji1Click();
    void Koniec1Click();
    void OGrze2Click();
    void PacmanButtonClick();
    void Cofnij1Click();
    void Ponow1Click();
    void Krokwstecz1Click();
    void Wypelnijlosowo1Click();
    void Zawijajkrawedzie1Click(bool on);

    // Stops the run and the sprite walk before the history changes the board.
    void StopForHistory();
    // Shows a board the history brought back: the board, its counters and
    // its edges.
    void ShowRestoredBoard();
    void UpdateCounters();
    // Enables undo, redo and step back where they can do something.
    void UpdateHistoryItems();

    // The board files, the picture and the clipboard.
    void ConnectBoardFiles();
    void Otworzplansze1Click();
    void Zapiszplansze1Click();
    void Zapiszobraz1Click();
    void Kopiujplansze1Click();
    void Wklejwzor1Click();
    void ClipboardChanged();
    // Where a file dialog starts: the folder of the last file opened or
    // saved in this run, with name in it.
    QString DialogStart(const QString& name) const;
    void RememberFolder(const QString& path);

    platform::CounterLabel* panels_[3] = {};

    bool Running = false;
    bool InsertMode = false;
    bool SpriteMode = false;
    std::unique_ptr<platform::Bitmap> SpriteBitmap;
    // The sprite's position and direction, and the cells it eats.
    SpriteWalk walk_;
    // What the board shows.
    BoardFrame frame_;
    // The keyboard cursor, shown while the board has the focus, and the
    // text a screen reader was last told of the cell under it.
    CellCursor cursor_;
    bool boardFocused_ = false;
    QString announcedCell_;
    // The last control of this window that had the focus, and the one that
    // had it when the walk started. The walk disables the track bar, which
    // drops the focus; the end of the walk gives it back.
    QPointer<QWidget> lastFocusedControl_;
    QPointer<QWidget> focusBeforeWalk_;
    QMetaObject::Connection focusTracking_;
    Palette DisplayMode = Palette::BlackWhite;
    std::unique_ptr<CLifeSimulation> Engine;
    // Undo, redo and step back of the board, for this program run.
    BoardHistory history_;
    // The random fill dialog, made when first asked for.
    QPointer<TRandomFillForm> fillForm_;
    // The dialogs this window opens; a window made without them opens none.
    QPointer<TSettingsForm> settingsForm_;
    QPointer<TShapeToolForm> shapeToolForm_;
    QPointer<TAboutForm> aboutForm_;
    FileNameAsker askOpenFileName_;
    FileNameAsker askSaveFileName_;
    // The folder of the last board file or picture, for this run only.
    QString lastFolder_;
};

} // namespace lifegame
