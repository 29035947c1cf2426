#include "BoardHistory.h"

#include "CellCoding.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

// ---------------------------------------------------------------------------
// BoardState

void BoardState::Capture(const CLifeSimulation& engine)
{
    const LSArray_t board = engine.GetBoard();
    const std::span<const std::uint8_t> cells(board.data(), board.size());
    CellCount = static_cast<std::uint32_t>(cells.size());
    // The code is made in a buffer of the board's size, kept from one
    // capture to the next, and then copied into storage of its own length:
    // the state touches no more fresh memory than the code takes.
    thread_local std::vector<std::uint8_t> scratch;
    scratch.resize(std::max(scratch.size(), cells.size()));
    const std::optional<std::size_t> coded = EncodeCells(cells, scratch);
    RawCells = !coded || *coded >= cells.size();
    // Storage held already is kept when it is large enough; new storage
    // takes exactly the bytes needed.
    if (RawCells)
        CellCode.assign(cells.begin(), cells.end());
    else
        CellCode.assign(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(*coded));
    Generation = engine.GetGeneration();
    Births = engine.GetBirths();
    Deaths = engine.GetDeaths();
    SurviveRule = engine.GetSurviveRule();
    BirthRule = engine.GetBirthRule();
    WrapEdges = engine.WrapEdges();
}

void BoardState::Restore(CLifeSimulation& engine) const
{
    const LSArray_t board = engine.GetBoard();
    const std::span<std::uint8_t> cells(board.data(), std::min<std::size_t>(board.size(), CellCount));
    if (RawCells)
        std::copy_n(CellCode.begin(), std::min(cells.size(), CellCode.size()), cells.begin());
    else
        DecodeCells(CellCode, cells);
    engine.SetCounters(Generation, Births, Deaths);
    engine.SetSurviveRule(SurviveRule);
    engine.SetBirthRule(BirthRule);
    engine.SetWrapEdges(WrapEdges);
}

// ---------------------------------------------------------------------------
// BoardHistory

BoardHistory::BoardHistory(std::size_t maxGenerations, std::size_t maxActions)
    : maxGenerations_(maxGenerations), maxActions_(std::max<std::size_t>(maxActions, 1))
{
}

void BoardHistory::NewAction(Kind kind, const CLifeSimulation& engine)
{
    redo_.clear();
    Entry entry;
    entry.kind = kind;
    entry.state.Capture(engine);
    undo_.push_back(std::move(entry));
    Trim();
}

void BoardHistory::RecordChange(const CLifeSimulation& engine)
{
    EndSteps();
    NewAction(Kind::Change, engine);
}

void BoardHistory::RecordStep(const CLifeSimulation& engine)
{
    if (!stepsOpen_) {
        NewAction(Kind::Steps, engine);
        stepsOpen_ = true;
    }
    ++undo_.back().recorded;
    // The storage of the generation dropped last takes the new one, so that
    // a long run does not allocate at every step.
    BoardState state = std::move(spare_);
    state.Capture(engine);
    PushGeneration(std::move(state));
}

void BoardHistory::EndSteps() { stepsOpen_ = false; }

void BoardHistory::PushGeneration(BoardState state)
{
    generations_.push_back(std::move(state));
    Trim();
}

bool BoardHistory::Undo(CLifeSimulation& engine)
{
    if (undo_.empty())
        return false;
    EndSteps();
    Entry entry = std::move(undo_.back());
    undo_.pop_back();
    BoardState now;
    now.Capture(engine);
    if (entry.kind == Kind::Steps) {
        // The generations these steps recorded are the newest on the list,
        // unless the bound has dropped some.
        const std::size_t n = std::min(entry.recorded, generations_.size());
        const auto from = generations_.end() - static_cast<std::ptrdiff_t>(n);
        entry.generations.assign(std::make_move_iterator(from), std::make_move_iterator(generations_.end()));
        generations_.erase(from, generations_.end());
        entry.recorded = n;
    } else if (entry.kind == Kind::StepBack) {
        // The state left is the generation step back took off the list.
        generations_.push_back(now);
    }
    entry.state.Restore(engine);
    entry.state = std::move(now);
    redo_.push_back(std::move(entry));
    Trim();
    return true;
}

bool BoardHistory::Redo(CLifeSimulation& engine)
{
    if (redo_.empty())
        return false;
    EndSteps();
    Entry entry = std::move(redo_.back());
    redo_.pop_back();
    BoardState now;
    now.Capture(engine);
    if (entry.kind == Kind::Steps) {
        generations_.insert(generations_.end(), std::make_move_iterator(entry.generations.begin()),
                            std::make_move_iterator(entry.generations.end()));
        entry.recorded = entry.generations.size();
        entry.generations.clear();
    } else if (entry.kind == Kind::StepBack && !generations_.empty()) {
        generations_.pop_back();
    }
    entry.state.Restore(engine);
    entry.state = std::move(now);
    undo_.push_back(std::move(entry));
    Trim();
    return true;
}

bool BoardHistory::StepBack(CLifeSimulation& engine)
{
    if (generations_.empty())
        return false;
    EndSteps();
    NewAction(Kind::StepBack, engine);
    generations_.back().Restore(engine);
    spare_ = std::move(generations_.back());
    generations_.pop_back();
    return true;
}

void BoardHistory::Trim()
{
    while (undo_.size() + redo_.size() > maxActions_ && !undo_.empty())
        undo_.pop_front();

    std::size_t held = generations_.size();
    for (const Entry& entry : redo_)
        held += entry.generations.size();
    while (held > maxGenerations_) {
        if (!generations_.empty()) {
            spare_ = std::move(generations_.front());
            generations_.pop_front();
        } else {
            // The generations waiting in the redo entries: the oldest first,
            // which belong to the entry redone last.
            for (Entry& entry : redo_)
                if (!entry.generations.empty()) {
                    entry.generations.pop_front();
                    break;
                }
        }
        --held;
    }
}

std::size_t BoardHistory::Bytes() const
{
    std::size_t bytes = sizeof(BoardHistory) + spare_.CellCode.capacity();
    for (const auto* list : {&undo_, &redo_})
        for (const Entry& entry : *list) {
            bytes += sizeof(Entry) + entry.state.CellCode.capacity();
            for (const BoardState& state : entry.generations)
                bytes += state.Bytes();
        }
    for (const BoardState& state : generations_)
        bytes += state.Bytes();
    return bytes;
}

std::size_t BoardHistory::MaxBytes(std::size_t boardBytes) const
{
    return sizeof(BoardHistory) + boardBytes + maxActions_ * (sizeof(Entry) + boardBytes) +
           maxGenerations_ * (sizeof(BoardState) + boardBytes);
}
