#pragma once
// The history of the board for one program run: undo and redo of every change
// (an edit, a single step, a whole run, a new or opened board, a random fill,
// new rules, the edges switched), and the generations the steps went through,
// for going back one generation at a time. Held in memory only, within a
// fixed bound.
//
// How the pieces fit:
// - Each change is one action on the undo list, which keeps the state from
//   before it. Steps in a row (a run, or one step) make one action until
//   EndSteps; an edit in between ends it too.
// - Every step also records the state it started from on the list of
//   generations, the newest last: the board's past, which step back walks.
// - Step back is an action of its own: it takes the newest generation off
//   the list and brings it back; undo puts it on the list again.
// - Undoing steps takes the generations they recorded off the list into the
//   redo entry; redoing them puts them back, so after a redone run step back
//   walks it again.
// - A new action drops what could be redone.
// - The bound: at most MaxGenerations generations (on the list and in redo
//   entries together; the oldest go first) and MaxActions actions (undo and
//   redo together; the oldest undo goes first), each one board's state, which
//   holds at most the board's bytes and mostly far fewer.

#include "LifeSimulation.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// All that undo brings back: the cells with their colours, border included,
// the three counters, the rules and the edges. The cells are kept in their
// coded form (CellCoding.h), a few bytes for a quiet board and about one a
// live cell for a busy one, so that a run's steps touch little new memory;
// a board the code cannot hold, or holds in no fewer bytes, is kept as it
// is. Either way a state never holds more than the board's bytes.
struct BoardState {
    // The coded cells, or the board's bytes when RawCells says so.
    std::vector<std::uint8_t> CellCode;
    std::int32_t Generation = 0;
    std::int32_t Births = 0;
    std::int32_t Deaths = 0;
    // The board's number of cells, border included.
    std::uint32_t CellCount = 0;
    std::string SurviveRule;
    std::string BirthRule;
    bool WrapEdges = false;
    bool RawCells = false;

    // Copies the engine's state in, reusing the storage this state holds.
    void Capture(const CLifeSimulation& engine);
    // Gives the engine this state. On a board of another size, only the
    // cells both boards have are set.
    void Restore(CLifeSimulation& engine) const;
    // The memory this state holds, itself included.
    std::size_t Bytes() const { return sizeof(BoardState) + CellCode.capacity(); }

    bool operator==(const BoardState&) const = default;
};

class BoardHistory {
public:
    static constexpr std::size_t DefaultGenerations = 1000;
    static constexpr std::size_t DefaultActions = 100;

    explicit BoardHistory(std::size_t maxGenerations = DefaultGenerations, std::size_t maxActions = DefaultActions);

    // Before a change of the board, its counters, the rules or the edges.
    void RecordChange(const CLifeSimulation& engine);
    // Before each step; the steps up to EndSteps are one action.
    void RecordStep(const CLifeSimulation& engine);
    // Ends the action of the steps recorded since the last change.
    void EndSteps();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool CanStepBack() const { return !generations_.empty(); }

    // Each gives the engine the state it leads to; false, with the engine
    // untouched, when there is nothing to do.
    bool Undo(CLifeSimulation& engine);
    bool Redo(CLifeSimulation& engine);
    bool StepBack(CLifeSimulation& engine);

    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }
    // The generations step back can still reach.
    std::size_t GenerationCount() const { return generations_.size(); }

    // The memory the history holds now, in bytes: every state it keeps with
    // its cells, and its entries.
    std::size_t Bytes() const;
    // The most it can hold for a board of the given number of bytes.
    std::size_t MaxBytes(std::size_t boardBytes) const;

private:
    enum class Kind { Change, Steps, StepBack };
    struct Entry {
        Kind kind = Kind::Change;
        // On the undo list the state before the action, on the redo list the
        // state after it.
        BoardState state;
        // Steps: how many generations the action recorded.
        std::size_t recorded = 0;
        // Steps on the redo list: those generations, the oldest first.
        std::deque<BoardState> generations;
    };

    void NewAction(Kind kind, const CLifeSimulation& engine);
    void PushGeneration(BoardState state);
    // Drops the oldest generations and actions beyond the bound.
    void Trim();

    std::size_t maxGenerations_;
    std::size_t maxActions_;
    std::deque<Entry> undo_;
    std::deque<Entry> redo_; // the next to redo last
    std::deque<BoardState> generations_;
    // Whether the newest undo entry is a run of steps still going on.
    bool stepsOpen_ = false;
    // A state whose storage the next capture reuses.
    BoardState spare_;
};
