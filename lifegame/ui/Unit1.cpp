#include "Unit1.h"

#include "AccessibleMenuItem.h"
#include "BoardFile.h"
#include "Canvas.h"
#include "CounterLabel.h"
#include "DataPath.h"
#include "ErrorHandler.h"
#include "Fonts.h"
#include "PaintBox.h"
#include "Pictures.h"
#include "QtCanvas.h"
#include "SaveQuestion.h"
#include "about.h"
#include "randomfill.h"
#include "settings.h"
#include "shapelib.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace lifegame {

namespace {

constexpr int ClientWidth = 513;
constexpr int ClientHeight = 572;
// The board's columns and rows, and the paint area that shows them.
constexpr std::int32_t BoardCells = 64;
constexpr int BoardPixels = BoardCells * LSArray_t::CellPixels;
constexpr int SpriteSpeed = 25; // track bar position during the sprite walk
constexpr const char* PacmanIdle = "        ";
constexpr const char* PacmanWalking = ";)      ";

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), frame_(BoardCells, BoardCells), cursor_(BoardCells, BoardCells)
{
    setObjectName("Form1");
    setWindowTitle("Gra \"Life\"");
    setWindowIcon(GliderIcon());
    setFont(platform::WindowFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setObjectName("ClientArea");
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);

    CreateMenu();
    CreateToolBar();
    CreateBoard();
    CreateStatusBar();
    setAcceptDrops(true);

    SimulationTimer = new QTimer(this);
    SimulationTimer->setObjectName("SimulationTimer");
    SimulationTimer->setTimerType(Qt::PreciseTimer);
    SimulationTimer->setInterval(1000);
    connect(SimulationTimer, &QTimer::timeout, this, &TForm1::SimTimerAction);

    // The menu bar lies outside the client area, as on the desktop the
    // window was laid out for: the window grows by the menu bar's height.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(362, 270);
    TSpeedTrackbar->setFocus();
    focusTracking_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { NoteFocus(now); });

    platform::Guarded([this] { OnFormCreate(); });
}

// The session, the sprite picture and the frame go with their owning fields;
// the controls with the window.
TForm1::~TForm1()
{
    // The focus moves while the controls are taken down, after this window's
    // own fields are gone: stop noting it first.
    disconnect(focusTracking_);
    // So does the board's focus, and a screen reader may still ask for its
    // text: the board's callbacks reach into those fields.
    DrawArea->OnFocusChange = nullptr;
    DrawArea->OnKeyDown = nullptr;
    DrawArea->AccessibleValue = nullptr;
    DrawArea->OnNewFrame = nullptr;
}

// ---------------------------------------------------------------------------
// Building the window

void TForm1::CreateMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");

    Gra1 = MainMenu1->addMenu("&Gra");
    Gra1->setObjectName("Gra1");
    Gra1->menuAction()->setObjectName("Gra1Item");

    auto item = [this](const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* action = Gra1->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto separator = [this](const char* name) {
        QAction* action = Gra1->addSeparator();
        action->setObjectName(name);
        return action;
    };

    Nowa1 = item("Nowa1", "&Nowa", &TForm1::Nowa1Click);
    N1 = separator("N1");
    Kolory1 = item("Kolory1", "K&olory", &TForm1::Kolory1Click);
    Kolory1->setCheckable(true);
    Zasady1 = item("Zasady1", "Zmień &zasady", &TForm1::Zasady1Click);
    N2 = separator("N2");
    Wstawksztat1 = item("Wstawksztat1", "&Wstaw kształty", &TForm1::Wstawksztat1Click);
    N4 = separator("N4");
    Uruchomsymulacj1 = item("Uruchomsymulacj1", "W&ykonuj symulację", &TForm1::Uruchomsymulacj1Click);
    Uruchomsymulacj1->setCheckable(true);
    Wykonajjedenkroksymulacji1 =
        item("Wykonajjedenkroksymulacji1", "Wykonaj jeden k&rok symulacji", &TForm1::Wykonajjedenkroksymulacji1Click);
    N3 = separator("N3");
    Koniec1 = item("Koniec1", "&Koniec", &TForm1::Koniec1Click);

    CreateBoardMenu();

    OGrze2 = MainMenu1->addAction("&O Grze");
    OGrze2->setObjectName("OGrze2");
    connect(OGrze2, &QAction::triggered, this, &TForm1::OGrze2Click);

    PacmanButton = MainMenu1->addAction(PacmanIdle);
    PacmanButton->setObjectName("PacmanButton");
    // The item hides as blanks on the screen; a screen reader names it.
    platform::SetAccessibleName(PacmanButton, "Pacman");
    connect(PacmanButton, &QAction::triggered, this, &TForm1::PacmanButtonClick);
}

// The board menu, between the game menu and About. Its items start disabled;
// each is enabled by the code that serves it, once it can do something.
void TForm1::CreateBoardMenu()
{
    Plansza1 = MainMenu1->addMenu("&Plansza");
    Plansza1->setObjectName("Plansza1");
    Plansza1->menuAction()->setObjectName("Plansza1Item");

    auto item = [this](const char* name, const QString& caption, const QList<QKeySequence>& shortcuts = {}) {
        QAction* action = Plansza1->addAction(caption);
        action->setObjectName(name);
        action->setShortcuts(shortcuts);
        action->setEnabled(false);
        return action;
    };
    Cofnij1 = item("Cofnij1", "&Cofnij", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    Ponow1 =
        item("Ponow1", "&Ponów", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    Krokwstecz1 = item("Krokwstecz1", "Krok &wstecz");
    Plansza1->addSeparator();
    Otworzplansze1 = item("Otworzplansze1", "&Otwórz planszę…", {QKeySequence(Qt::CTRL | Qt::Key_O)});
    Zapiszplansze1 = item("Zapiszplansze1", "&Zapisz planszę…", {QKeySequence(Qt::CTRL | Qt::Key_S)});
    Zapiszobraz1 = item("Zapiszobraz1", "Zapisz o&braz…");
    Plansza1->addSeparator();
    Kopiujplansze1 = item("Kopiujplansze1", "&Kopiuj planszę", {QKeySequence(Qt::CTRL | Qt::Key_C)});
    Wklejwzor1 = item("Wklejwzor1", "Wk&lej wzór", {QKeySequence(Qt::CTRL | Qt::Key_V)});
    Plansza1->addSeparator();
    Wypelnijlosowo1 = item("Wypelnijlosowo1", "Wypełnij lo&sowo…");
    Zawijajkrawedzie1 = item("Zawijajkrawedzie1", "Zawij&aj krawędzie");
    Zawijajkrawedzie1->setCheckable(true);

    connect(Cofnij1, &QAction::triggered, this, &TForm1::Cofnij1Click);
    connect(Ponow1, &QAction::triggered, this, &TForm1::Ponow1Click);
    connect(Krokwstecz1, &QAction::triggered, this, &TForm1::Krokwstecz1Click);
    connect(Wypelnijlosowo1, &QAction::triggered, this, &TForm1::Wypelnijlosowo1Click);
    connect(Zawijajkrawedzie1, &QAction::triggered, this, &TForm1::Zawijajkrawedzie1Click);
    Wypelnijlosowo1->setEnabled(true);
    Zawijajkrawedzie1->setEnabled(true);
    ConnectBoardFiles();
}

QToolButton* TForm1::CreateSpeedButton(const char* name, int left, const QString& hint, const QPixmap& picture)
{
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setGeometry(left, 2, 23, 23);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setIcon(QIcon(picture));
    if (!hint.isEmpty()) {
        button->setToolTip(hint);
        button->setAccessibleName(hint);
    }
    return button;
}

QFrame* TForm1::CreateSeparator(const char* name, int left)
{
    auto* separator = new QFrame(ToolBar1);
    separator->setObjectName(name);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(left, 2, 8, 23);
    return separator;
}

void TForm1::CreateToolBar()
{
    ToolBar1 = new QWidget(centralWidget());
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setAccessibleName("Pasek narzędzi");
    ToolBar1->setGeometry(0, 0, ClientWidth, 33);

    BtnNew = CreateSpeedButton("BtnNew", 0, "Zresetuj planszę", PictureNew());
    ToolButton2 = CreateSeparator("ToolButton2", 23);
    BtnColorChange = CreateSpeedButton("BtnColorChange", 31, "Przełącz kolory", PictureColourWheel());
    ToolButton3 = CreateSeparator("ToolButton3", 54);
    BtnPlay = CreateSpeedButton("BtnPlay", 62, "Uruchom / zatrzymaj symulację", PicturePlay());

    TSpeedTrackbar = new QSlider(Qt::Horizontal, ToolBar1);
    TSpeedTrackbar->setObjectName("TSpeedTrackbar");
    TSpeedTrackbar->setAccessibleName("Szybkość symulacji");
    TSpeedTrackbar->setGeometry(85, 2, 142, 23);
    TSpeedTrackbar->setRange(1, 50);
    TSpeedTrackbar->setValue(1);
    TSpeedTrackbar->setTickPosition(QSlider::TicksBelow);
    TSpeedTrackbar->setTickInterval(5);
    TSpeedTrackbar->setFocusPolicy(Qt::StrongFocus);
    connect(TSpeedTrackbar, &QSlider::valueChanged, this, &TForm1::TSpeedTrackbarChange);

    BtnStep = CreateSpeedButton("BtnStep", 227, "Wykonaj jeden krok symulacji", PictureStep());
    ToolButton6 = CreateSeparator("ToolButton6", 250);
    BtnModifyRules = CreateSpeedButton("BtnModifyRules", 258, "Zmień zasady gry", PictureRules());
    BtnInsertShapes = CreateSpeedButton("BtnInsertShapes", 281, "Wstaw kształty", PictureInsertShapes());
    BtnAboutScreen = CreateSpeedButton("BtnAboutScreen", 304, "O programie", PictureAbout());

    // Invisible buttons that only hold the pictures the run and colour
    // buttons switch between.
    BtnIconHolder_Color = CreateSpeedButton("BtnIconHolder_Color", 327, {}, PictureColourWheel());
    BtnIconHolder_Play = CreateSpeedButton("BtnIconHolder_Play", 350, {}, PicturePlay());
    BtnIconHolder_Stop = CreateSpeedButton("BtnIconHolder_Stop", 373, {}, PictureStop());
    BtnIconHolder_NoColor = CreateSpeedButton("BtnIconHolder_NoColor", 396, {}, PictureNoColour());
    // Each is a window of its own that is never shown: a screen reader lists
    // a widget's hidden child controls, but not its windows.
    for (QToolButton* holder : {BtnIconHolder_Color, BtnIconHolder_Play, BtnIconHolder_Stop, BtnIconHolder_NoColor}) {
        holder->setWindowFlag(Qt::Window);
        holder->setVisible(false);
    }
    BtnPlay->setIcon(BtnIconHolder_Play->icon());

    // Each button does what its menu item does.
    connect(BtnNew, &QToolButton::clicked, this, &TForm1::Nowa1Click);
    connect(BtnColorChange, &QToolButton::clicked, this, &TForm1::Kolory1Click);
    connect(BtnPlay, &QToolButton::clicked, this, &TForm1::Uruchomsymulacj1Click);
    connect(BtnStep, &QToolButton::clicked, this, &TForm1::Wykonajjedenkroksymulacji1Click);
    connect(BtnModifyRules, &QToolButton::clicked, this, &TForm1::Zasady1Click);
    connect(BtnInsertShapes, &QToolButton::clicked, this, &TForm1::Wstawksztat1Click);
    connect(BtnAboutScreen, &QToolButton::clicked, this, &TForm1::OGrze2Click);
}

void TForm1::CreateBoard()
{
    DrawArea = new platform::TPaintBox(centralWidget());
    DrawArea->setObjectName("DrawArea");
    DrawArea->setAccessibleName("Plansza");
    DrawArea->setAccessibleDescription("Plansza 64 na 64 komórki; kliknięcie przełącza komórkę");
    DrawArea->setGeometry(0, 40, BoardPixels, BoardPixels);
    // A paint of the board takes the frame of the session's board, in the
    // display mode, with the sprite during the walk; then only copies the
    // frame's pixels, once for each rectangle to repaint.
    DrawArea->OnNewFrame = [this] { return frame_.Show(Engine->GetBoard(), DisplayMode, SpriteShown()); };
    DrawArea->OnPaint = [this](platform::Canvas& canvas) { frame_.Paint(canvas); };
    DrawArea->OnMouseDown = [this](Qt::MouseButton, int x, int y) { DrawAreaMouseDown(x, y); };
    // The board is worked from the keyboard too: Tab reaches it after the
    // track bar, and a click leaves the focus where it is, as before.
    DrawArea->setFocusPolicy(Qt::TabFocus);
    setTabOrder(TSpeedTrackbar, DrawArea);
    DrawArea->OnKeyDown = [this](const QKeyEvent& event) { return DrawAreaKeyDown(event); };
    DrawArea->OnFocusChange = [this](bool focused) { DrawAreaFocusChange(focused); };
    DrawArea->AccessibleValue = [this] { return CursorCellText(); };
}

void TForm1::CreateStatusBar()
{
    StatusBar1 = new QStatusBar(centralWidget());
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 553, ClientWidth, 19);

    const char* captions[3] = {"Pokolenie: ", "Urodziło się komórek: ", "Umarło komórek: "};
    const int widths[3] = {100, 200, 0};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new platform::CounterLabel(QString::fromUtf8(captions[i]), 0, StatusBar1);
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
        if (widths[i])
            panels_[i]->setFixedWidth(widths[i]);
        // The last panel reaches to the right end of the bar.
        StatusBar1->addWidget(panels_[i], widths[i] ? 0 : 1);
    }
    // The bar has its size for good, so each panel keeps the place its layout
    // gives it now. A panel of fixed size takes new text without asking the
    // bar to lay itself out again, which would measure every panel's text
    // and repaint the whole bar at every step.
    StatusBar1->layout()->activate();
    for (QLabel* panel : panels_)
        panel->setFixedSize(panel->size());
}

// ---------------------------------------------------------------------------
// Creation and closing

void TForm1::SetDialogs(TSettingsForm* settings, TShapeToolForm* shapeTool, TAboutForm* about)
{
    settingsForm_ = settings;
    shapeToolForm_ = shapeTool;
    aboutForm_ = about;
}

void TForm1::OnFormCreate()
{
    session_ = std::make_unique<LifeSession>(BoardCells, BoardCells);
    Engine = &session_->Engine();
    session_->SetListener([this](SessionChanges changes) { SessionChanged(changes); });
    SetDisplayMode(DisplayMode::BlackWhite);
    Running = false;
    SimulationTimer->stop();
    InsertMode = false;
    SpriteMode = false;
    // The picture object exists before the load, so a failed load leaves an
    // empty picture rather than none, and the walk the size 0 x 0.
    SpriteBitmap = std::make_unique<platform::Bitmap>();
    SpriteBitmap->LoadFromFile(platform::FindDataFile("pacman.bmp"));
    session_->SetSpritePicture(SpriteBitmap->Width(), SpriteBitmap->Height());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit Closed();
}

// ---------------------------------------------------------------------------
// What the session reports

void TForm1::SessionChanged(SessionChanges changes)
{
    if (changes.Has(SessionChange::Walk)) {
        if (session_->Walking())
            ShowWalkStarted();
        else
            ShowWalkStopped();
    }
    if (changes.Has(SessionChange::Running))
        ShowRunning();
    if (changes.Has(SessionChange::InsertMode))
        ShowInsertMode();
    if (changes.Has(SessionChange::Edges))
        Zawijajkrawedzie1->setChecked(Engine->WrapEdges());
    // The counters first: the board's repaint below then brings their new
    // texts to the screen with it, in one transfer.
    if (changes.Has(SessionChange::Counters))
        UpdateCounters();
    if (changes.Has(SessionChange::Board) || changes.Has(SessionChange::Walk))
        RepaintBoard();
    if (changes.Has(SessionChange::History))
        UpdateHistoryItems();
}

void TForm1::ShowRunning()
{
    const bool on = session_->Running();
    Running = on;
    if (on)
        SimulationTimer->start();
    else
        SimulationTimer->stop();
    Uruchomsymulacj1->setChecked(on);
    Wykonajjedenkroksymulacji1->setEnabled(!on);
    BtnStep->setEnabled(!on);
    BtnPlay->setIcon(on ? BtnIconHolder_Stop->icon() : BtnIconHolder_Play->icon());
}

void TForm1::ShowInsertMode()
{
    const bool on = session_->InsertMode();
    DrawArea->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    InsertMode = on;
    // The cross shows the mouse user that a press stamps; a screen reader
    // hears it with the cursor's cell.
    AnnounceCursorCell();
}

void TForm1::UpdateCounters()
{
    panels_[0]->SetNumber(Engine->GetGeneration());
    panels_[1]->SetNumber(Engine->GetBirths());
    panels_[2]->SetNumber(Engine->GetDeaths());
}

void TForm1::UpdateHistoryItems()
{
    Cofnij1->setEnabled(session_->CanUndo());
    Ponow1->setEnabled(session_->CanRedo());
    Krokwstecz1->setEnabled(session_->CanStepBack());
}

// ---------------------------------------------------------------------------
// Simulation

void TForm1::DoStep() { session_->Step(); }

void TForm1::SetRunning(bool on) { session_->SetRunning(on); }

void TForm1::SetDisplayMode(::DisplayMode mode)
{
    DisplayMode = mode;
    // The button shows the look a click on it switches to.
    BtnColorChange->setIcon(mode == DisplayMode::BlackWhite ? BtnIconHolder_Color->icon()
                                                            : BtnIconHolder_NoColor->icon());
}

void TForm1::SetInsertMode(bool on) { session_->SetInsertMode(on); }

void TForm1::SelectShape(const ShapePreview& shape)
{
    session_->SelectShape(shape);
    AnnounceCursorCell();
}

void TForm1::SimTimerAction()
{
    if (Running)
        DoStep();
}

void TForm1::TSpeedTrackbarChange() { SimulationTimer->setInterval(1000 / TSpeedTrackbar->value()); }

// ---------------------------------------------------------------------------
// The board

// Only what changed since the last frame is drawn anew: the board's pixels
// elsewhere stay as they are on the screen.
void TForm1::RepaintBoard()
{
    DrawArea->RepaintNewFrame();
    AnnounceCursorCell();
}

std::optional<SpritePlacement> TForm1::SpriteShown() const
{
    if (!SpriteMode)
        return std::nullopt;
    const SpriteWalk& walk = session_->Walk();
    return SpritePlacement{SpriteBitmap.get(), SpriteBitmap->Width(), SpriteBitmap->Height(), walk.X(), walk.Y(),
                           walk.Step()};
}

// While a button is held after a press on the board, Qt hands the board
// further presses wherever the pointer is; they fall on no cell of the
// interior, and the session takes them for nothing.
void TForm1::DrawAreaMouseDown(int x, int y) { session_->Press(CellAtPixel(x, y)); }

// The keys of the board: the arrows move the cursor a cell, Home and End to
// the first and last column, PageUp and PageDown to the first and last row,
// Ctrl+Home and Ctrl+End to the corners; each stops at the edge. Space does
// what a press on the cursor's cell does. The board takes these keys even
// where the cursor cannot move, so they never reach another control.
bool TForm1::DrawAreaKeyDown(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool control = event.modifiers() & Qt::ControlModifier;
    CursorMove move{};
    switch (event.key()) {
    case Qt::Key_Left: move = CursorMove::Left; break;
    case Qt::Key_Right: move = CursorMove::Right; break;
    case Qt::Key_Up: move = CursorMove::Up; break;
    case Qt::Key_Down: move = CursorMove::Down; break;
    case Qt::Key_Home: move = control ? CursorMove::FirstCell : CursorMove::FirstColumn; break;
    case Qt::Key_End: move = control ? CursorMove::LastCell : CursorMove::LastColumn; break;
    case Qt::Key_PageUp: move = CursorMove::FirstRow; break;
    case Qt::Key_PageDown: move = CursorMove::LastRow; break;
    case Qt::Key_Space:
        // A held key presses once, as a held mouse button does.
        if (!event.isAutoRepeat() && !control)
            session_->Press({cursor_.Column(), cursor_.Row()});
        return true;
    default: return false;
    }
    if (cursor_.Move(move))
        ShowCursor();
    return true;
}

void TForm1::DrawAreaFocusChange(bool focused)
{
    boardFocused_ = focused;
    ShowCursor();
}

void TForm1::ShowCursor()
{
    std::optional<CursorCell> framed;
    if (boardFocused_)
        framed = CursorCell{cursor_.Column(), cursor_.Row()};
    DrawArea->Repaint(frame_.ShowCursor(framed));
    AnnounceCursorCell();
}

QString TForm1::CursorCellText() const
{
    if (!Engine)
        return {};
    std::string text = cursor_.Describe(Engine->CellAt(cursor_.Column(), cursor_.Row()));
    // In insert mode Space stamps the shape instead of toggling the cell.
    if (session_->InsertMode()) {
        const std::string& shape = session_->SelectedShape().Name;
        text += shape.empty() ? ", tryb wstawiania" : ", tryb wstawiania: " + shape;
    }
    return QString::fromStdString(text);
}

// Only a change of the text is told: a run that leaves the cursor's cell as
// it is keeps a screen reader quiet.
void TForm1::AnnounceCursorCell()
{
    QString text = CursorCellText();
    if (text == announcedCell_)
        return;
    announcedCell_ = std::move(text);
    DrawArea->AccessibleValueChanged();
}

// ---------------------------------------------------------------------------
// Commands

void TForm1::Nowa1Click() { session_->NewBoard(); }

void TForm1::Kolory1Click()
{
    if (GetDisplayMode() == DisplayMode::BlackWhite) {
        SetDisplayMode(DisplayMode::Colour);
        Kolory1->setChecked(true);
    } else {
        SetDisplayMode(DisplayMode::BlackWhite);
        Kolory1->setChecked(false);
    }
    RepaintBoard();
}

void TForm1::Zasady1Click()
{
    SetRunning(false);
    if (settingsForm_)
        settingsForm_->exec();
}

void TForm1::Wstawksztat1Click()
{
    if (!shapeToolForm_)
        return;
    // A minimised tool comes back as it was, rather than staying an icon
    // that no command reaches.
    shapeToolForm_->setWindowState(shapeToolForm_->windowState() & ~Qt::WindowMinimized);
    shapeToolForm_->show();
    shapeToolForm_->raise();
    shapeToolForm_->activateWindow();
    shapeToolForm_->setFocus();
}

void TForm1::Uruchomsymulacj1Click() { SetRunning(!Running); }

void TForm1::Wykonajjedenkroksymulacji1Click() { DoStep(); }

void TForm1::Koniec1Click() { close(); }

void TForm1::OGrze2Click()
{
    if (aboutForm_)
        aboutForm_->exec();
}

// ---------------------------------------------------------------------------
// The board menu: history, random fill, edges

void TForm1::Cofnij1Click() { session_->Undo(); }

void TForm1::Ponow1Click() { session_->Redo(); }

void TForm1::Krokwstecz1Click() { session_->StepBack(); }

void TForm1::Wypelnijlosowo1Click()
{
    SetRunning(false);
    if (!fillForm_)
        fillForm_ = new TRandomFillForm(this);
    if (fillForm_->exec() == QDialog::Accepted)
        session_->FillAtRandom(fillForm_->Density());
}

void TForm1::Zawijajkrawedzie1Click(bool on) { session_->SetWrapEdges(on); }

// ---------------------------------------------------------------------------
// The sprite walk

void TForm1::PacmanButtonClick()
{
    if (!SpriteMode)
        StartSpriteMode();
    else
        StopSpriteMode();
}

// The tool bar buttons that the sprite walk locks, in the order they are
// switched.
void TForm1::SetWalkLockedButtonsEnabled(bool enabled)
{
    for (QToolButton* button : {BtnNew, BtnPlay, BtnStep, BtnColorChange, BtnModifyRules})
        button->setEnabled(enabled);
}

// The menu bar takes the focus only while it is worked from the keyboard,
// and hands it back to the control it took it from when done.
void TForm1::NoteFocus(QWidget* now)
{
    if (now && now->window() == this && now != MainMenu1 && !MainMenu1->isAncestorOf(now))
        lastFocusedControl_ = now;
}

// The control of this window that has the focus, or that lent it to the menu
// bar.
QWidget* TForm1::FocusedControl() const
{
    QWidget* now = focusWidget();
    if (!now || now == MainMenu1 || MainMenu1->isAncestorOf(now))
        return lastFocusedControl_;
    return now;
}

void TForm1::StartSpriteMode() { session_->StartWalk(); }

void TForm1::StopSpriteMode() { session_->StopWalk(); }

// The walk's controls; the session has started the run with it, and the
// board is repainted with the sprite after this.
void TForm1::ShowWalkStarted()
{
    focusBeforeWalk_ = FocusedControl();
    SpriteMode = true;
    SetDisplayMode(DisplayMode::Sprite);
    TSpeedTrackbar->setValue(SpriteSpeed);
    TSpeedTrackbarChange();
    // Disabled with the focus, the track bar would hand it on to the board,
    // whose cursor would then show over the walk: no control keeps it, as
    // when the track bar was the window's only focus stop.
    if (TSpeedTrackbar->hasFocus())
        TSpeedTrackbar->clearFocus();
    TSpeedTrackbar->setEnabled(false);
    Gra1->menuAction()->setEnabled(false);
    PacmanButton->setText(PacmanWalking);
    SetWalkLockedButtonsEnabled(false);
}

// The controls back as they are without the walk; the session has stopped
// the run with it, and the board is repainted without the sprite after this.
void TForm1::ShowWalkStopped()
{
    SpriteMode = false;
    SetDisplayMode(DisplayMode::Colour);
    TSpeedTrackbar->setValue(1);
    TSpeedTrackbarChange();
    TSpeedTrackbar->setEnabled(true);
    Gra1->menuAction()->setEnabled(true);
    PacmanButton->setText(PacmanIdle);
    SetWalkLockedButtonsEnabled(true);
    if (focusBeforeWalk_)
        focusBeforeWalk_->setFocus(Qt::OtherFocusReason);
    focusBeforeWalk_ = nullptr;
}

// ---------------------------------------------------------------------------
// Board files, the picture and the clipboard

namespace {

const QString PatternOpenFilter = QString::fromStdString(::PatternOpenFilter());
const QString PatternSaveFilter = QString::fromStdString(::PatternSaveFilter());
const QString PictureFilter = "Obrazy PNG (*.png)";

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

// A name without an extension gets the given one, as the filter promised.
QString WithExtension(const QString& path, const QString& extension)
{
    return QFileInfo(path).suffix().isEmpty() ? path + extension : path;
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The user's documents folder (XDG_DOCUMENTS_DIR), or the home folder where
// there is none. Never the working folder: an installed program starts in
// its data folder, which the user cannot write.
QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString FromLocalPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

} // namespace

void TForm1::SetNoticeShower(NoticeShower show) { showNotice_ = std::move(show); }

void TForm1::SetFileNameAskers(FileNameAsker open, FileNameAsker save)
{
    askOpenFileName_ = std::move(open);
    askSaveFileName_ = std::move(save);
}

void TForm1::ConnectBoardFiles()
{
    askOpenFileName_ = AskOpenFileName;
    askSaveFileName_ = AskSaveFileName;
    showNotice_ = [this](const QString& text) { QMessageBox::information(this, platform::ApplicationTitle(), text); };
    const auto guarded = [this](QAction* action, void (TForm1::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { platform::Guarded([this, handler] { (this->*handler)(); }); });
        action->setEnabled(true);
    };
    guarded(Otworzplansze1, &TForm1::Otworzplansze1Click);
    guarded(Zapiszplansze1, &TForm1::Zapiszplansze1Click);
    guarded(Zapiszobraz1, &TForm1::Zapiszobraz1Click);
    guarded(Kopiujplansze1, &TForm1::Kopiujplansze1Click);
    guarded(Wklejwzor1, &TForm1::Wklejwzor1Click);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::ClipboardChanged);
    ClipboardChanged();
}

void TForm1::ClipboardChanged()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    Wklejwzor1->setEnabled(data && data->hasText() && !data->text().isEmpty());
}

QString TForm1::DialogFolder() const { return lastFolder_.isEmpty() ? DocumentsFolder() : lastFolder_; }

QString TForm1::DialogStart(const QString& name) const { return QDir(DialogFolder()).filePath(name); }

void TForm1::RememberFolder(const QString& path) { lastFolder_ = QFileInfo(path).absolutePath(); }

void TForm1::Otworzplansze1Click()
{
    const QString name = askOpenFileName_(this, "Otwórz planszę", DialogFolder(), PatternOpenFilter);
    if (name.isEmpty())
        return;
    OpenBoardFile(name);
}

void TForm1::OpenBoardFile(const QString& path)
{
    RememberFolder(path);
    // Read whole before anything changes: a file that fails leaves the
    // board, the run and the walk as they were.
    const OpenedBoard board = ReadBoardFile(LocalPath(path), Engine->GetWidth(), Engine->GetHeight());
    session_->OpenBoard(board);
    if (!board.Notice.empty())
        showNotice_(QString::fromStdString(board.Notice));
}

// The one local file a drag carries, when "Otwórz planszę" could be chosen
// now (not behind a dialog that waits for an answer); an empty name
// otherwise: a drop of several files, of a remote address or of text opens
// nothing.
QString TForm1::DroppableFile(const QMimeData* data) const
{
    if (!Otworzplansze1->isEnabled() || QApplication::activeModalWidget() != nullptr || data == nullptr ||
        !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    return data->urls().front().toLocalFile();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppableFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = DroppableFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened after the drop has ended: the dragging program waits for its
    // answer, and an error box would keep it waiting.
    QTimer::singleShot(0, this, [this, path] { platform::Guarded([this, path] { OpenBoardFile(path); }); });
}

void TForm1::Zapiszplansze1Click()
{
    // The board as it is when the command is given; a run goes on meanwhile.
    const std::string rle = BoardFileText(*Engine);
    const std::string plaintext = PlaintextBoardText(*Engine);
    const QString name = askSaveFileName_(this, "Zapisz planszę", DialogStart("plansza.rle"), PatternSaveFilter);
    if (name.isEmpty())
        return;
    RememberFolder(name);
    // The extension chooses the format; a name of none we write gets ".rle".
    const BoardSaveTarget target = BoardSaveTargetFor(LocalPath(name));
    const bool plain = target.Format == BoardFileFormat::Plaintext;
    const bool saved = platform::SaveFileAsking(this, target.Path, plain ? plaintext : rle);
    if (saved && plain)
        showNotice_("Plansza zapisana w pliku „" + FromLocalPath(target.Path) +
                    "” jako tekst z „.” i „O”: bez kolorów komórek, reguł i zawijania krawędzi, "
                    "których ten format nie przechowuje. Zapisz ją jako .rle, by je zachować.");
}

void TForm1::Zapiszobraz1Click()
{
    // The frame's picture is the board as drawn in the display mode; brought
    // up to date the way the screen is, so that the screen shows it too.
    RepaintBoard();
    const std::string png = platform::PngFileBytes(frame_.Picture());
    const QString name = askSaveFileName_(this, "Zapisz obraz planszy", DialogStart("plansza.png"), PictureFilter);
    if (name.isEmpty())
        return;
    RememberFolder(name);
    platform::SaveFileAsking(this, LocalPath(WithExtension(name, ".png")), png);
}

void TForm1::Kopiujplansze1Click()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(BoardFileText(*Engine)));
}

void TForm1::Wklejwzor1Click()
{
    if (!shapeToolForm_)
        return;
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    const Pattern pasted = ReadPastedPattern(text, Engine->GetWidth(), Engine->GetHeight());
    const Pattern shape = TrimPattern(pasted);
    if (FitsPreview(session_->SelectedShape(), shape)) {
        shapeToolForm_->ShowPattern(shape);
        Wstawksztat1Click();
        return;
    }
    // Too large for the shape tool: on the board at once, where Open would
    // put it, as one action that Undo takes back.
    session_->PastePattern(pasted);
    const ShapePreview& preview = session_->SelectedShape();
    showNotice_(QString("Wzór ma %1 × %2 komórek, więcej, niż mieści podgląd kształtu (%3 × %4): wklejono go "
                        "od razu na środek planszy. Cofnij (Ctrl+Z) go usuwa.")
                    .arg(shape.Width)
                    .arg(shape.Height)
                    .arg(preview.PreviewWidth)
                    .arg(preview.PreviewHeight));
}

} // namespace lifegame
