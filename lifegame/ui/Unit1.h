#pragma once
// The main window of lifegame: the board, the simulation timer and its speed,
// the commands of the menu and the tool bar, the status bar, and the hidden
// sprite walk's controls. The game itself is a LifeSession: the window hands
// it the commands and shows what it reports changed.

#include "Bitmap.h"
#include "BoardFrame.h"
#include "CellCursor.h"
#include "LifeSession.h"
#include "LifeSimulation.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QMimeData;
class QMenu;
class QMenuBar;
class QSlider;
class QStatusBar;
class QTimer;
class QToolButton;
namespace platform {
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

    // The dialogs the window opens: the rules dialog, the shape tool, which
    // also shows a pasted pattern, and the About window. A window given none
    // opens none.
    void SetDialogs(TSettingsForm* settings, TShapeToolForm* shapeTool, TAboutForm* about);

    // The game the window shows.
    LifeSession& Session() { return *session_; }
    const LifeSession& Session() const { return *session_; }

    // One generation, shown with its redraw and status texts.
    void DoStep();
    void SetRunning(bool on);
    void SetInsertMode(bool on);
    // The shape a press stamps in insert mode.
    void SelectShape(const ShapePreview& shape);
    ::DisplayMode GetDisplayMode() const { return DisplayMode; }
    // Sets the mode the board is drawn in and the colour button's picture;
    // redraws nothing.
    void SetDisplayMode(::DisplayMode mode);
    void StartSpriteMode();
    void StopSpriteMode();
    // Redraws the board, and the sprite during its walk, at once.
    void RepaintBoard();

    // Asks the user for the name of a file to open or to save: the caption,
    // the folder or file name to start from and the filter of the file
    // dialog; an empty name when the user cancels. The window asks with the
    // desktop's file dialog; tests put their own answer in its place.
    using FileNameAsker =
        std::function<QString(QWidget* parent, const QString& caption, const QString& start, const QString& filter)>;
    void SetFileNameAskers(FileNameAsker open, FileNameAsker save);
    // Tells the user what is no failure but must not pass unsaid (a board
    // opened on another size than its file's, a save without colours): an
    // information box; tests put their own in its place.
    using NoticeShower = std::function<void(const QString& text)>;
    void SetNoticeShower(NoticeShower show);

    // Opens the pattern file at path on the board, as "Otwórz planszę" does
    // after its dialog, and as the command line and a file dropped on the
    // window do: read whole first, so that a file that fails (it throws,
    // naming the file and the reason) leaves everything as it was; a notice
    // the file brings is shown once the board is open.
    void OpenBoardFile(const QString& path);

signals:
    // The window was closed, which ends the program.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A board file dropped on the window opens as "Otwórz planszę" opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenu();
    void CreateBoardMenu();
    void CreateToolBar();
    void CreateBoard();
    void CreateStatusBar();
    QToolButton* CreateSpeedButton(const char* name, int left, const QString& hint, const QPixmap& picture);
    QFrame* CreateSeparator(const char* name, int left);

    void OnFormCreate();

    // Brings the controls up to date with what a command of the session
    // changed, and repaints the board where it changed.
    void SessionChanged(SessionChanges changes);
    void ShowRunning();
    void ShowInsertMode();
    void ShowWalkStarted();
    void ShowWalkStopped();
    void UpdateCounters();
    // Enables undo, redo and step back where they can do something.
    void UpdateHistoryItems();

    // Where the sprite stands in the next frame; none but during the walk.
    std::optional<SpritePlacement> SpriteShown() const;
    void SetWalkLockedButtonsEnabled(bool enabled);
    void NoteFocus(QWidget* now);
    QWidget* FocusedControl() const;

    // Frames the cursor's cell while the board has the focus, and tells a
    // screen reader when the cell it reads has changed.
    void ShowCursor();
    void AnnounceCursorCell();
    // The cell under the keyboard cursor as a screen reader reads it.
    QString CursorCellText() const;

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

    // The board files, the picture and the clipboard.
    void ConnectBoardFiles();
    void Otworzplansze1Click();
    void Zapiszplansze1Click();
    void Zapiszobraz1Click();
    void Kopiujplansze1Click();
    void Wklejwzor1Click();
    void ClipboardChanged();
    // Where a file dialog starts: the folder of the last file opened or
    // saved in this run, at first the user's documents folder; for a save,
    // with name in it.
    QString DialogFolder() const;
    QString DialogStart(const QString& name) const;
    void RememberFolder(const QString& path);
    QString DroppableFile(const QMimeData* data) const;

    platform::CounterLabel* panels_[3] = {};

    // What the controls show of the session: the run, insert mode and the
    // walk, as it last reported them.
    bool Running = false;
    bool InsertMode = false;
    bool SpriteMode = false;
    std::unique_ptr<platform::Bitmap> SpriteBitmap;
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
    ::DisplayMode DisplayMode = ::DisplayMode::BlackWhite;
    // The game: the engine with its history, the run, the press, the walk's
    // course. Made with the window's creation, as the engine is.
    std::unique_ptr<LifeSession> session_;
    // The session's engine, whose board the window shows.
    CLifeSimulation* Engine = nullptr;
    // The random fill dialog, made when first asked for.
    QPointer<TRandomFillForm> fillForm_;
    // The dialogs this window opens; a window made without them opens none.
    QPointer<TSettingsForm> settingsForm_;
    QPointer<TShapeToolForm> shapeToolForm_;
    QPointer<TAboutForm> aboutForm_;
    FileNameAsker askOpenFileName_;
    FileNameAsker askSaveFileName_;
    NoticeShower showNotice_;
    // The folder of the last board file or picture, for this run only: the
    // program keeps no settings between runs.
    QString lastFolder_;
};

} // namespace lifegame
