#pragma once
// The game behind lifegame's main window, without the window: the engine and
// its history, whether the simulation runs, a press on the board (a toggle,
// or a stamp of the selected shape in insert mode), the sprite walk's course,
// the rules and the edges, and an opened board put in place.
//
// Each command changes the state and then tells the listener what changed,
// once, so that a view brings up to date only what shows it: the board, the
// counters, the history's menu items, the run's controls, the walk's. The
// timer that runs the steps, the controls, the display mode and the drawing
// belong to the view.

#include "BoardHistory.h"
#include "LifeSimulation.h"
#include "OpenedBoard.h"
#include "ShapePreview.h"
#include "SpriteWalk.h"

#include <cstdint>
#include <functional>

// One thing a command can change.
enum class SessionChange : std::uint32_t {
    // The board's cells.
    Board = 1U << 0U,
    // The generation, births and deaths.
    Counters = 1U << 1U,
    // What undo, redo and step back can do.
    History = 1U << 2U,
    // Whether the simulation runs; reported by every command that sets it,
    // also to the state it had.
    Running = 1U << 3U,
    // The sprite walk started or ended.
    Walk = 1U << 4U,
    InsertMode = 1U << 5U,
    // Whether the edges wrap.
    Edges = 1U << 6U,
};

// What one command changed: a set of SessionChange.
class SessionChanges {
public:
    constexpr SessionChanges() = default;
    constexpr SessionChanges(SessionChange change) : bits_(static_cast<std::uint32_t>(change)) {}

    constexpr bool Has(SessionChange change) const { return (bits_ & static_cast<std::uint32_t>(change)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr SessionChanges operator|(SessionChanges a, SessionChanges b)
    {
        return SessionChanges(a.bits_ | b.bits_);
    }
    constexpr SessionChanges& operator|=(SessionChanges other)
    {
        bits_ |= other.bits_;
        return *this;
    }
    constexpr bool operator==(const SessionChanges&) const = default;

private:
    constexpr explicit SessionChanges(std::uint32_t bits) : bits_(bits) {}
    std::uint32_t bits_ = 0;
};

constexpr SessionChanges operator|(SessionChange a, SessionChange b) { return SessionChanges(a) | SessionChanges(b); }

// A cell of the board's interior, counted from 1 as the engine counts.
struct BoardCell {
    std::int32_t Column = 1;
    std::int32_t Row = 1;

    bool operator==(const BoardCell&) const = default;
};

// The cell whose square holds the pixel (x, y) of the board's paint area,
// CellPixels a cell. A pixel outside the area gives a cell outside the
// interior, which a press takes for nothing.
BoardCell CellAtPixel(std::int32_t x, std::int32_t y);

class LifeSession {
public:
    using Listener = std::function<void(SessionChanges)>;

    // A game on a board of width x height cells, stopped, with the rules
    // 23/3, no walk and no shape selected. The random colours are drawn from
    // the generator given, which must outlive the session.
    LifeSession(std::int32_t width, std::int32_t height);
    LifeSession(std::int32_t width, std::int32_t height, platform::RandomGenerator& colours);

    // The one listener, told after each command what it changed; none by
    // default. A press outside the interior and SelectShape tell nothing.
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // The engine. Whatever changes it from outside a command (the rules
    // dialog) calls BeginChange first, so that the change can be undone.
    CLifeSimulation& Engine() { return engine_; }
    const CLifeSimulation& Engine() const { return engine_; }
    bool Running() const { return running_; }
    bool InsertMode() const { return insertMode_; }
    bool Walking() const { return walking_; }
    // The sprite's place and direction: where the last walk left it, until
    // the first step of the next one.
    const SpriteWalk& Walk() const { return walk_; }
    // The width of the sprite's picture, which shapes the walk with its
    // height; 0 for an empty picture.
    std::int32_t SpriteWidth() const { return spriteWidth_; }
    // The shape a press stamps in insert mode: empty until one is selected.
    const ShapePreview& SelectedShape() const { return shape_; }
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    bool CanStepBack() const { return history_.CanStepBack(); }
    const BoardHistory& History() const { return history_; }

    // Starts or stops the simulation. A start begins a new action of the
    // history and a stop ends it, so that the steps between are undone as
    // one.
    void SetRunning(bool on);
    // One generation, and during the walk the sprite's step and meal. While
    // the simulation runs the steps make one action of the history, up to
    // the stop; otherwise each step is one of its own.
    void Step();

    // A press on a cell: in insert mode the selected shape is stamped around
    // it, otherwise the cell is toggled. Each press is one action; a cell
    // outside the interior does nothing.
    void Press(BoardCell cell);
    void SetInsertMode(bool on);
    // Takes a copy of the shape as the one a press stamps.
    void SelectShape(const ShapePreview& shape);

    // All cells dead, the counters 0, the rules 23/3; stops the run (and a
    // walk). The counters are not reported: the status bar keeps showing the
    // last step's until the next.
    void NewBoard();
    // Fills the board at random, percent of its cells alive (BoardFill.h).
    void FillAtRandom(std::int32_t percent);
    void SetWrapEdges(bool on);
    // Records the state as one action, before the engine is changed from
    // outside (new rules).
    void BeginChange();

    // Each stops the walk and the run first. Where there is nothing to undo,
    // redo or step back to, the board stays as it is.
    void Undo();
    void Redo();
    void StepBack();

    // Puts a board read whole from a file (ReadBoardFile in BoardFile.h) in
    // place of this one: the walk and the run stop, and the board, its
    // counters, rules and edges are the file's. A file that fails to read
    // never gets here, and so changes nothing.
    void OpenBoard(const OpenedBoard& board);
    // Stamps a pasted pattern centred on the board as one action (its live
    // cells over the board's; StampPattern in Pattern.h), as Open would
    // place it: the rules, the edges, the counters and a run stay.
    void PastePattern(const Pattern& pattern);

    // The size of the sprite's picture, 0 x 0 for an empty one.
    void SetSpritePicture(std::int32_t width, std::int32_t height);
    // Starts the walk, and the run with it; the walk's course starts from
    // the top-left corner, but what is reported first shows the sprite
    // where the last walk left it.
    void StartWalk();
    // Ends the walk, and the run with it.
    void StopWalk();

private:
    // Sets running and ends the steps' action; the change to report.
    SessionChanges SetRunningState(bool on);
    SessionChanges EndWalk();
    // What Undo, Redo, StepBack and OpenBoard do first.
    SessionChanges StopForHistory();
    void Report(SessionChanges changes) const;

    CLifeSimulation engine_;
    BoardHistory history_;
    SpriteWalk walk_;
    ShapePreview shape_;
    Listener listener_;
    std::int32_t spriteWidth_ = 0;
    std::int32_t spriteHeight_ = 0;
    bool running_ = false;
    bool insertMode_ = false;
    bool walking_ = false;
};
