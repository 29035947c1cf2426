// The game behind the main window, without a window: what each command does
// from each state (stopped, running, in insert mode, during the walk) and
// what it reports, undo of each command as one action, the press in one cell
// coordinate, and the walk's course as the session reports it.

#include "LifeSession.h"

#include "Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using enum SessionChange;

// The states a command is tried from.
enum class From { Stopped, Running, InsertMode, Walking };

std::string Name(From from)
{
    switch (from) {
    case From::Stopped: return "stopped";
    case From::Running: return "running";
    case From::InsertMode: return "in insert mode";
    case From::Walking: return "walking";
    }
    return {};
}

// A glider in a 48 x 48 preview, as the shape tool would select it: its
// cells at (24, 23), (25, 24) and (23..25, 25), in colours 1 to 3.
ShapePreview Glider()
{
    ShapePreview glider;
    glider.Preview.SetSize(glider.PreviewWidth, glider.PreviewHeight);
    glider.ShapeLeft = 23;
    glider.ShapeTop = 23;
    glider.ShapeWidth = 3;
    glider.ShapeHeight = 3;
    const LSArray_t& cells = glider.Preview;
    cells[cells.Index(24, 23)] = 1;
    cells[cells.Index(25, 24)] = 2;
    cells[cells.Index(23, 25)] = 3;
    cells[cells.Index(24, 25)] = 3;
    cells[cells.Index(25, 25)] = 3;
    return glider;
}

// A session on a 64 x 64 board with colours of its own, a few cells alive,
// brought into a state, and everything it reports from then on.
class Game {
public:
    explicit Game(From from = From::Stopped) : session(64, 64, colours)
    {
        session.SetListener([this](SessionChanges changes) {
            reports.push_back(changes);
            // Where the sprite stands when the view hears of the change.
            reportedSprite.push_back({session.Walk().X(), session.Walk().Y()});
        });
        colours.Seed(11);
        // A blinker and a block: each step changes the board, and the block
        // stays in the walk's first rows.
        for (const BoardCell cell : {BoardCell{20, 20}, {21, 20}, {22, 20}, {2, 2}, {3, 2}, {2, 3}, {3, 3}})
            session.Engine().SetCell(cell.Column, cell.Row, CellEdit::Live);
        session.SelectShape(Glider());
        session.SetSpritePicture(32, 32);
        switch (from) {
        case From::Stopped: break;
        case From::Running: session.SetRunning(true); break;
        case From::InsertMode: session.SetInsertMode(true); break;
        case From::Walking: session.StartWalk(); break;
        }
        reports.clear();
        reportedSprite.clear();
    }

    int Cell(int column, int row) const { return session.Engine().CellAt(column, row); }
    BoardState State() const
    {
        BoardState state;
        state.Capture(session.Engine());
        return state;
    }

    platform::RandomGenerator colours;
    LifeSession session;
    std::vector<SessionChanges> reports;
    std::vector<BoardCell> reportedSprite;
};

std::string Describe(SessionChanges changes)
{
    std::string text;
    const std::pair<SessionChange, const char*> names[] = {
        {Board, "Board"}, {Counters, "Counters"},     {History, "History"}, {Running, "Running"},
        {Walk, "Walk"},   {InsertMode, "InsertMode"}, {Edges, "Edges"},
    };
    for (const auto& [change, name] : names)
        if (changes.Has(change))
            text += std::string(text.empty() ? "" : "|") + name;
    return text.empty() ? "nothing" : text;
}

// A board as a file gives it: a glider in colours of its own, the rules
// 23/36 and wrapping edges.
OpenedBoard Opened()
{
    OpenedBoard board;
    board.Cells.Width = 3;
    board.Cells.Height = 3;
    board.Cells.Cells = {0, 1, 0, 0, 0, 2, 3, 3, 3};
    board.Rules = BoardRules{"36", "23", true, std::nullopt};
    return board;
}

} // namespace

// Each command from each state it can meet: what it reports, in one report,
// and where it leaves the run and the walk.
TEST(Session, EachCommandReportsWhatItChanged)
{
    const SessionChanges restored = Board | Counters | History | Edges;
    const struct {
        const char* command;
        From from;
        std::function<void(LifeSession&)> run;
        SessionChanges reported;
        bool runningAfter;
        bool walkingAfter;
    } cases[] = {
        {"run", From::Stopped, [](LifeSession& s) { s.SetRunning(true); }, Running, true, false},
        {"stop", From::Running, [](LifeSession& s) { s.SetRunning(false); }, Running, false, false},
        {"step", From::Stopped, [](LifeSession& s) { s.Step(); }, Board | Counters | History, false, false},
        {"step", From::Running, [](LifeSession& s) { s.Step(); }, Board | Counters | History, true, false},
        {"step", From::Walking, [](LifeSession& s) { s.Step(); }, Board | Counters | History, true, true},
        {"press", From::Stopped,
         [](LifeSession& s) {
             s.Press({30, 30});
         },
         Board | History, false, false},
        {"press", From::Running,
         [](LifeSession& s) {
             s.Press({30, 30});
         },
         Board | History, true, false},
        {"press", From::InsertMode,
         [](LifeSession& s) {
             s.Press({30, 30});
         },
         Board | History, false, false},
        {"press", From::Walking,
         [](LifeSession& s) {
             s.Press({30, 30});
         },
         Board | History, true, true},
        {"press beside the board",
         From::Running,
         [](LifeSession& s) {
             s.Press({65, 30});
         },
         {},
         true,
         false},
        {"press on the border",
         From::InsertMode,
         [](LifeSession& s) {
             s.Press({0, 0});
         },
         {},
         false,
         false},
        {"insert mode on", From::Running, [](LifeSession& s) { s.SetInsertMode(true); }, InsertMode, true, false},
        {"select a shape", From::InsertMode, [](LifeSession& s) { s.SelectShape(Glider()); }, {}, false, false},
        {"new board", From::Running, [](LifeSession& s) { s.NewBoard(); }, Running | Board | History, false, false},
        {"new board", From::Walking, [](LifeSession& s) { s.NewBoard(); }, Running | Walk | Board | History, false,
         false},
        {"random fill", From::Running, [](LifeSession& s) { s.FillAtRandom(30); }, Board | Counters | History, true,
         false},
        {"wrap the edges", From::Running, [](LifeSession& s) { s.SetWrapEdges(true); }, Edges | History, true, false},
        {"new rules", From::Running, [](LifeSession& s) { s.BeginChange(); }, History, true, false},
        {"undo", From::Running, [](LifeSession& s) { s.Undo(); }, Running | restored, false, false},
        {"undo", From::Walking, [](LifeSession& s) { s.Undo(); }, Running | Walk | restored, false, false},
        {"redo", From::Running, [](LifeSession& s) { s.Redo(); }, Running | restored, false, false},
        {"step back", From::Walking, [](LifeSession& s) { s.StepBack(); }, Running | Walk | restored, false, false},
        {"open", From::Running, [](LifeSession& s) { s.OpenBoard(Opened()); }, Running | restored, false, false},
        {"open", From::Walking, [](LifeSession& s) { s.OpenBoard(Opened()); }, Running | Walk | restored, false, false},
        // A paste onto the board is a stamp: the run and the walk go on.
        {"paste", From::Walking, [](LifeSession& s) { s.PastePattern(Opened().Cells); }, Board | History, true, true},
        {"paste", From::InsertMode, [](LifeSession& s) { s.PastePattern(Opened().Cells); }, Board | History, false,
         false},
        {"start the walk", From::Stopped, [](LifeSession& s) { s.StartWalk(); }, Running | Walk, true, true},
        {"start the walk", From::InsertMode, [](LifeSession& s) { s.StartWalk(); }, Running | Walk, true, true},
        {"stop the walk", From::Walking, [](LifeSession& s) { s.StopWalk(); }, Running | Walk, false, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.command) + ", " + Name(c.from);
        Game game(c.from);
        c.run(game.session);
        if (c.reported.Empty()) {
            EXPECT_TRUE(game.reports.empty()) << what << ": reported " << Describe(game.reports.front());
        } else {
            ASSERT_EQ(game.reports.size(), 1u) << what;
            EXPECT_EQ(Describe(game.reports.front()), Describe(c.reported)) << what;
        }
        EXPECT_EQ(game.session.Running(), c.runningAfter) << what;
        EXPECT_EQ(game.session.Walking(), c.walkingAfter) << what;
        EXPECT_EQ(game.session.InsertMode(), c.from == From::InsertMode || std::string(c.command) == "insert mode on")
            << what;
    }
}

// Every change of the board is one action: undo brings back the state before
// it (cells, colours, counters, rules, edges), redo the state after it.
TEST(Session, UndoTakesBackEachCommandAsOneAction)
{
    const struct {
        const char* command;
        std::function<void(LifeSession&)> run;
    } cases[] = {
        {"toggle",
         [](LifeSession& s) {
             s.Press({30, 30});
         }},
        {"stamp",
         [](LifeSession& s) {
             s.SetInsertMode(true);
             s.Press({30, 30});
         }},
        {"one step", [](LifeSession& s) { s.Step(); }},
        {"the steps of a run",
         [](LifeSession& s) {
             s.SetRunning(true);
             for (int i = 0; i < 5; ++i)
                 s.Step();
             s.SetRunning(false);
         }},
        {"the steps of a walk",
         [](LifeSession& s) {
             s.StartWalk();
             for (int i = 0; i < 5; ++i)
                 s.Step();
             s.StopWalk();
         }},
        {"new board", [](LifeSession& s) { s.NewBoard(); }},
        {"random fill", [](LifeSession& s) { s.FillAtRandom(40); }},
        {"wrap the edges", [](LifeSession& s) { s.SetWrapEdges(true); }},
        {"new rules",
         [](LifeSession& s) {
             s.BeginChange();
             s.Engine().SetSurviveRule("1");
         }},
        {"open", [](LifeSession& s) { s.OpenBoard(Opened()); }},
        {"paste", [](LifeSession& s) { s.PastePattern(Opened().Cells); }},
    };
    for (const auto& c : cases) {
        Game game;
        // A step first, so that the counters are past 0 and new and open
        // have something to reset.
        game.session.Step();
        const BoardState before = game.State();
        c.run(game.session);
        const BoardState after = game.State();
        ASSERT_NE(before, after) << c.command << " changes something";

        game.session.Undo();
        EXPECT_EQ(game.State(), before) << c.command << ": undo";
        game.session.Redo();
        EXPECT_EQ(game.State(), after) << c.command << ": redo";
        game.session.Undo();
        game.session.Undo();
        EXPECT_FALSE(game.session.CanUndo()) << c.command << ": one action, after the first step's";
    }
}

// Steps are grouped only while the simulation runs: single steps are undone
// one at a time, and step back walks the generations of a run.
TEST(Session, SingleStepsAreActionsOfTheirOwn)
{
    Game game;
    const BoardState start = game.State();
    game.session.Step();
    const BoardState first = game.State();
    game.session.Step();
    game.session.Undo();
    EXPECT_EQ(game.State(), first);
    game.session.Undo();
    EXPECT_EQ(game.State(), start);

    game.session.SetRunning(true);
    for (int i = 0; i < 3; ++i)
        game.session.Step();
    game.session.StepBack();
    EXPECT_FALSE(game.session.Running()) << "step back stops the run first";
    EXPECT_EQ(game.session.Engine().GetGeneration(), 2);
}

TEST(Session, PressTogglesOrStampsAroundTheSameCell)
{
    const struct {
        bool insertMode;
        std::vector<BoardCell> live;
    } cases[] = {
        {false, {{31, 31}}},
        // The glider's middle cell, which is dead, lands on the pressed cell.
        {true, {{31, 30}, {32, 31}, {30, 32}, {31, 32}, {32, 32}}},
    };
    for (const auto& c : cases) {
        Game game;
        game.session.Engine().Reset();
        game.session.SetInsertMode(c.insertMode);
        game.session.Press({31, 31});
        int live = 0;
        for (int row = 0; row <= 65; ++row)
            for (int column = 0; column <= 65; ++column)
                live += game.Cell(column, row) != 0;
        EXPECT_EQ(live, static_cast<int>(c.live.size())) << "insert mode " << c.insertMode;
        for (const BoardCell cell : c.live)
            EXPECT_NE(game.Cell(cell.Column, cell.Row), 0) << cell.Column << "," << cell.Row;
        EXPECT_EQ(game.session.Engine().GetGeneration(), 0);
        EXPECT_EQ(game.session.Engine().GetBirths(), 0);
    }
}

TEST(Session, SelectedShapeIsACopy)
{
    Game game;
    game.session.Engine().Reset();
    ShapePreview shape = Glider();
    game.session.SelectShape(shape);
    // The tool's preview changes after it reported the shape.
    ClearPreview(shape);
    game.session.SetInsertMode(true);
    game.session.Press({31, 31});
    EXPECT_EQ(game.Cell(31, 30), 1);
    EXPECT_EQ(game.Cell(32, 32), 3);
}

TEST(Session, PixelsGiveTheCellUnderThem)
{
    const struct {
        int x, y;
        BoardCell cell;
    } cases[] = {
        {0, 0, {1, 1}},  {7, 8, {1, 2}},  {511, 511, {64, 64}},  {100, 50, {13, 7}},
        {-1, 5, {0, 1}}, {5, -8, {1, 0}}, {-9, -100, {-1, -12}}, {512, 0, {65, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellAtPixel(c.x, c.y), c.cell) << c.x << "," << c.y;
}

// The first report of a walk shows the sprite where the last walk left it;
// the first step starts from the top-left corner.
TEST(Session, WalkStartsFromTheCornerAfterItsFirstFrame)
{
    Game game;
    game.session.StartWalk();
    game.session.Step();
    for (int i = 0; i < 4; ++i)
        game.session.Step();
    game.session.StopWalk();
    ASSERT_EQ(game.session.Walk().X(), 10);

    game.reports.clear();
    game.reportedSprite.clear();
    game.session.StartWalk();
    ASSERT_EQ(game.reportedSprite.size(), 1u);
    EXPECT_EQ(game.reportedSprite[0], (BoardCell{10, 0})) << "the first frame shows where the walk ended";
    game.session.Step();
    EXPECT_EQ(game.session.Walk().X(), 2);
    EXPECT_EQ(game.session.Walk().Y(), 0);
}

// The step that brings the sprite to the bottom ends the walk and the run,
// reports it with the step, and still eats.
TEST(Session, WalkEndsInTheStepThatReachesTheBottom)
{
    Game game;
    game.session.Engine().SetSurviveRule("012345678");
    game.session.Engine().SetBirthRule("");
    game.session.StartWalk();
    for (int i = 0; i < 929; ++i)
        game.session.Step();
    ASSERT_TRUE(game.session.Walking());
    for (int row = 61; row <= 64; ++row)
        for (int column = 1; column <= 4; ++column)
            game.session.Engine().SetCell(column, row, CellEdit::Live);
    game.reports.clear();

    game.session.Step();
    EXPECT_FALSE(game.session.Walking());
    EXPECT_FALSE(game.session.Running());
    ASSERT_EQ(game.reports.size(), 1u);
    EXPECT_EQ(Describe(game.reports[0]), Describe(Board | Counters | History | Running | Walk));
    for (int row = 61; row <= 64; ++row)
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(game.Cell(column, row), 0) << column << "," << row;
}
