// The board's history: undo and redo of each kind of change, step back
// through the generations with their counters, and the bound on its memory.

#include "BoardFill.h"
#include "BoardHistory.h"
#include "LifeSimulation.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

BoardState StateOf(const CLifeSimulation& engine)
{
    BoardState state;
    state.Capture(engine);
    return state;
}

// A board with something on it, counters past 0 and rules other than the
// first ones: the state every case starts from.
void Prepare(CLifeSimulation& engine)
{
    platform::RandSeed(5);
    FillAtRandom(engine, 30);
    engine.SetSurviveRule("236");
    for (int g = 0; g < 7; ++g)
        engine.NextGeneration();
}

// Steps the engine as a run does: each step recorded, the action ended after
// the last.
void RunSteps(CLifeSimulation& engine, BoardHistory& history, int steps)
{
    for (int s = 0; s < steps; ++s) {
        history.RecordStep(engine);
        engine.NextGeneration();
    }
    history.EndSteps();
}

struct Action {
    const char* name;
    std::function<void(CLifeSimulation&, BoardHistory&)> apply;
};

// Each kind of change, made as the main window makes it.
const std::vector<Action>& Actions()
{
    static const std::vector<Action> actions = {
        {"toggle a cell",
         [](CLifeSimulation& e, BoardHistory& h) {
             h.RecordChange(e);
             e.SetCell(5, 7, CellEdit::Toggle);
         }},
        {"stamp a shape",
         [](CLifeSimulation& e, BoardHistory& h) {
             h.RecordChange(e);
             for (int c = 20; c < 30; ++c)
                 e.SetCell(c, 40, CellEdit::Live);
         }},
        {"one step", [](CLifeSimulation& e, BoardHistory& h) { RunSteps(e, h, 1); }},
        {"a run", [](CLifeSimulation& e, BoardHistory& h) { RunSteps(e, h, 25); }},
        {"new board",
         [](CLifeSimulation& e, BoardHistory& h) {
             h.RecordChange(e);
             e.Reset();
         }},
        {"random fill",
         [](CLifeSimulation& e, BoardHistory& h) {
             h.RecordChange(e);
             FillAtRandom(e, 40);
         }},
        {"new rules",
         [](CLifeSimulation& e, BoardHistory& h) {
             h.RecordChange(e);
             e.SetSurviveRule("1357");
             e.SetBirthRule("2");
         }},
        {"wrap the edges",
         [](CLifeSimulation& e, BoardHistory& h) {
             h.RecordChange(e);
             e.SetWrapEdges(true);
         }},
    };
    return actions;
}

} // namespace

TEST(History, UndoAndRedoOfEachKindOfChangeRestoreTheStateExactly)
{
    for (const Action& action : Actions()) {
        CLifeSimulation engine(64, 64);
        Prepare(engine);
        BoardHistory history;
        const BoardState before = StateOf(engine);
        action.apply(engine, history);
        const BoardState after = StateOf(engine);
        ASSERT_NE(before, after) << action.name << " changes something";
        ASSERT_EQ(history.UndoCount(), 1u) << action.name << " is one action";

        ASSERT_TRUE(history.Undo(engine)) << action.name;
        EXPECT_EQ(StateOf(engine), before) << action.name << ": undo";
        EXPECT_FALSE(history.CanUndo()) << action.name;
        // Random colours come back as drawn, not drawn afresh.
        ASSERT_TRUE(history.Redo(engine)) << action.name;
        EXPECT_EQ(StateOf(engine), after) << action.name << ": redo";
        EXPECT_FALSE(history.CanRedo()) << action.name;
        // The engine steps on from the restored state as from the first.
        ASSERT_TRUE(history.Undo(engine));
        engine.NextGeneration();
        CLifeSimulation fresh(64, 64);
        before.Restore(fresh);
        fresh.NextGeneration();
        EXPECT_EQ(StateOf(engine), StateOf(fresh)) << action.name << ": a step after undo";
    }
}

TEST(History, UndoWalksBackThroughEveryActionAndRedoForward)
{
    CLifeSimulation engine(64, 64);
    Prepare(engine);
    BoardHistory history;
    std::vector<BoardState> states = {StateOf(engine)};
    for (const Action& action : Actions()) {
        action.apply(engine, history);
        states.push_back(StateOf(engine));
    }
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(history.Undo(engine));
        ASSERT_EQ(StateOf(engine), states[i - 1]) << "undo back to before " << Actions()[i - 1].name;
    }
    EXPECT_FALSE(history.Undo(engine));
    EXPECT_EQ(StateOf(engine), states.front()) << "nothing to undo leaves the board alone";
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(history.Redo(engine));
        ASSERT_EQ(StateOf(engine), states[i]) << "redo of " << Actions()[i - 1].name;
    }
    EXPECT_FALSE(history.Redo(engine));
}

TEST(History, ANewActionAfterUndoDropsWhatCouldBeRedone)
{
    for (const bool byStepBack : {false, true}) {
        CLifeSimulation engine(64, 64);
        Prepare(engine);
        BoardHistory history;
        RunSteps(engine, history, 3);
        history.RecordChange(engine);
        engine.SetCell(3, 3, CellEdit::Toggle);
        history.RecordChange(engine);
        engine.SetCell(4, 4, CellEdit::Toggle);
        ASSERT_TRUE(history.Undo(engine));
        ASSERT_TRUE(history.Undo(engine));
        ASSERT_EQ(history.RedoCount(), 2u);
        const BoardState beforeNew = StateOf(engine);
        if (byStepBack) {
            ASSERT_TRUE(history.StepBack(engine));
        } else {
            history.RecordChange(engine);
            engine.SetCell(9, 9, CellEdit::Toggle);
        }
        EXPECT_FALSE(history.CanRedo()) << (byStepBack ? "step back" : "a toggle");
        EXPECT_FALSE(history.Redo(engine));
        ASSERT_TRUE(history.Undo(engine));
        EXPECT_EQ(StateOf(engine), beforeNew);
    }
}

TEST(History, StepBackWalksTheRunsGenerationsWithTheirCounters)
{
    CLifeSimulation engine(64, 64);
    Prepare(engine);
    BoardHistory history;
    // One step, an edit, then a run: step back goes through all of their
    // generations, newest first, the edit's state not among them.
    std::vector<BoardState> generations;
    auto step = [&](int n) {
        for (int s = 0; s < n; ++s) {
            generations.push_back(StateOf(engine));
            history.RecordStep(engine);
            engine.NextGeneration();
        }
        history.EndSteps();
    };
    step(1);
    history.RecordChange(engine);
    engine.SetCell(30, 30, CellEdit::Toggle);
    step(40);
    const BoardState end = StateOf(engine);
    ASSERT_EQ(history.GenerationCount(), generations.size());

    for (std::size_t i = generations.size(); i > 0; --i) {
        ASSERT_TRUE(history.CanStepBack());
        ASSERT_TRUE(history.StepBack(engine));
        ASSERT_EQ(StateOf(engine), generations[i - 1]) << "step back to generation " << generations[i - 1].Generation;
        EXPECT_EQ(engine.GetGeneration(), generations[i - 1].Generation);
    }
    EXPECT_FALSE(history.CanStepBack());
    EXPECT_FALSE(history.StepBack(engine));

    // Each step back is an action: undoing them all comes back to the end of
    // the run, and step back can then go the same way again.
    for (std::size_t i = 0; i < generations.size(); ++i)
        ASSERT_TRUE(history.Undo(engine));
    EXPECT_EQ(StateOf(engine), end);
    EXPECT_EQ(history.GenerationCount(), generations.size());

    // Undoing the run takes its generations along; redoing it brings them back.
    ASSERT_TRUE(history.Undo(engine));
    EXPECT_EQ(history.GenerationCount(), 1u);
    ASSERT_TRUE(history.Redo(engine));
    EXPECT_EQ(StateOf(engine), end);
    EXPECT_EQ(history.GenerationCount(), generations.size());
    ASSERT_TRUE(history.StepBack(engine));
    EXPECT_EQ(StateOf(engine), generations.back());
}

TEST(History, MemoryStaysWithinItsBoundHoweverLongTheRun)
{
    // A small bound, pushed far past by runs, edits and undos in turn.
    const std::size_t maxGenerations = 30;
    const std::size_t maxActions = 8;
    CLifeSimulation engine(64, 64);
    Prepare(engine);
    BoardHistory history(maxGenerations, maxActions);
    const std::size_t board = engine.GetBoard().size();
    std::vector<BoardState> last;
    for (int round = 0; round < 40; ++round) {
        for (int s = 0; s < 50; ++s) {
            last.push_back(StateOf(engine));
            history.RecordStep(engine);
            engine.NextGeneration();
        }
        history.EndSteps();
        history.RecordChange(engine);
        engine.SetCell(1 + round, 1, CellEdit::Toggle);
        EXPECT_LE(history.UndoCount(), maxActions);
        EXPECT_EQ(history.GenerationCount(), maxGenerations);
        // The states are coded, so what the history holds follows the
        // board's cells; that it stops growing shows on a still board below.
        EXPECT_LE(history.Bytes(), history.MaxBytes(board));
    }
    // Undo and redo move generations and actions between the lists; they
    // never add to them.
    while (history.Undo(engine))
        EXPECT_LE(history.Bytes(), history.MaxBytes(board));
    while (history.Redo(engine))
        EXPECT_LE(history.Bytes(), history.MaxBytes(board));
    // The oldest went first: step back reaches the newest generations.
    history.RecordChange(engine);
    for (std::size_t k = 0; k < maxGenerations; ++k) {
        ASSERT_TRUE(history.StepBack(engine));
        ASSERT_EQ(StateOf(engine), last[last.size() - 1 - k]) << k;
    }
    EXPECT_FALSE(history.CanStepBack());
}

TEST(History, AtItsBoundTheMemoryStopsGrowing)
{
    // A still board (blocks), so every state takes the same bytes: once the
    // bound is reached, runs and changes reuse storage and add none.
    const std::size_t maxGenerations = 30;
    const std::size_t maxActions = 8;
    CLifeSimulation engine(64, 64);
    for (int row = 2; row < 64; row += 4)
        for (int column = 2; column < 64; column += 4)
            for (const auto& [dc, dr] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                engine.SetCell(column + dc, row + dr, CellEdit::Live);
    BoardHistory history(maxGenerations, maxActions);
    std::size_t atBound = 0;
    for (int round = 0; round < 40; ++round) {
        RunSteps(engine, history, 50);
        history.RecordChange(engine);
        engine.SetWrapEdges(round % 2 == 0);
        if (round == 5)
            atBound = history.Bytes();
        if (round > 5) {
            ASSERT_EQ(history.Bytes(), atBound) << "round " << round;
        }
    }
    EXPECT_LE(atBound, history.MaxBytes(engine.GetBoard().size()));
}

TEST(History, TheBoundOfTheProgramsHistory)
{
    // The main window's history on its 64 x 64 board, filled to its bound by
    // a long run and many edits; what it holds then is printed for the
    // manual page.
    CLifeSimulation engine(64, 64);
    Prepare(engine);
    BoardHistory history;
    for (int round = 0; round < 3; ++round) {
        RunSteps(engine, history, 1200);
        for (int e = 0; e < 120; ++e) {
            history.RecordChange(engine);
            engine.SetCell(1 + e % 64, 1 + e / 64, CellEdit::Toggle);
        }
    }
    EXPECT_EQ(history.GenerationCount(), BoardHistory::DefaultGenerations);
    EXPECT_EQ(history.UndoCount(), BoardHistory::DefaultActions);
    const std::size_t bound = history.MaxBytes(engine.GetBoard().size());
    EXPECT_LE(history.Bytes(), bound);
    EXPECT_LE(bound, 5u * 1024 * 1024);
    std::cout << "history at its bound: " << history.Bytes() << " bytes, bound " << bound << " bytes\n";
}

TEST(RandomFill, DensityColoursAndCountersOfTheFill)
{
    const int cells = 64 * 64;
    for (const int percent : {1, 10, 25, 50, 90, 100}) {
        CLifeSimulation engine(64, 64);
        engine.SetSurviveRule("1357");
        engine.SetWrapEdges(true);
        for (int g = 0; g < 3; ++g) {
            engine.SetCell(10, 10 + g, CellEdit::Live);
            engine.NextGeneration();
        }
        platform::RandSeed(static_cast<std::uint64_t>(percent) * 7919);
        FillAtRandom(engine, percent);

        int live = 0;
        int colours[5] = {};
        for (int row = 0; row <= 65; ++row)
            for (int column = 0; column <= 65; ++column) {
                const int v = engine.CellAt(column, row);
                const bool border = row == 0 || row == 65 || column == 0 || column == 65;
                ASSERT_TRUE(v >= 0 && v <= 4);
                ASSERT_FALSE(border && v != 0) << "the border stays dead";
                live += v != 0;
                ++colours[v];
            }
        // Loose bounds: about five standard deviations of 4096 draws.
        const double expected = cells * percent / 100.0;
        EXPECT_NEAR(live, expected, 5 * std::sqrt(expected * (1 - percent / 100.0)) + 1) << percent << "%";
        for (int k = 1; k <= 4; ++k)
            EXPECT_NEAR(colours[k], live / 4.0, 5 * std::sqrt(live * 0.1875) + 1) << percent << "%, colour " << k;
        EXPECT_EQ(engine.GetGeneration(), 0);
        EXPECT_EQ(engine.GetBirths(), 0);
        EXPECT_EQ(engine.GetDeaths(), 0);
        EXPECT_EQ(engine.GetSurviveRule(), "1357") << "the rules stay";
        EXPECT_TRUE(engine.WrapEdges()) << "the edges stay";
    }
}
