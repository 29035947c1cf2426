#include "LifeSession.h"

#include "BoardFill.h"
#include "Random.h"

namespace {

// The paint area the sprite crosses, in pixels, for a board.
std::int32_t AreaPixels(std::int32_t cells) { return cells * LSArray_t::CellPixels; }

// Rounds down, also below 0, so that a pixel left of or above the area
// falls on no cell of the interior.
std::int32_t CellOfPixel(std::int32_t pixel)
{
    const std::int32_t cell = pixel / LSArray_t::CellPixels;
    return (pixel < 0 && cell * LSArray_t::CellPixels != pixel ? cell - 1 : cell) + 1;
}

} // namespace

BoardCell CellAtPixel(std::int32_t x, std::int32_t y) { return {CellOfPixel(x), CellOfPixel(y)}; }

LifeSession::LifeSession(std::int32_t width, std::int32_t height)
    : LifeSession(width, height, platform::ProgramRandom())
{
}

LifeSession::LifeSession(std::int32_t width, std::int32_t height, platform::RandomGenerator& colours)
    : engine_(width, height, colours), walk_(AreaPixels(width), AreaPixels(height))
{
}

void LifeSession::Report(SessionChanges changes) const
{
    if (listener_ && !changes.Empty())
        listener_(changes);
}

// ---------------------------------------------------------------------------
// Running and stepping

SessionChanges LifeSession::SetRunningState(bool on)
{
    history_.EndSteps();
    running_ = on;
    return SessionChange::Running;
}

void LifeSession::SetRunning(bool on) { Report(SetRunningState(on)); }

void LifeSession::Step()
{
    history_.RecordStep(engine_);
    engine_.NextGeneration();
    SessionChanges changes = SessionChange::Board | SessionChange::Counters | SessionChange::History;
    if (walking_) {
        // The step that brings the sprite to the bottom ends the walk, and
        // the sprite still eats in it.
        if (walk_.Advance())
            changes |= EndWalk();
        walk_.Eat(engine_);
    }
    // A step of its own, not one of a run, is an action of its own.
    if (!running_)
        history_.EndSteps();
    Report(changes);
}

// ---------------------------------------------------------------------------
// The board

void LifeSession::Press(BoardCell cell)
{
    const LSArray_t board = engine_.GetBoard();
    if (!board.Inside(cell.Column, cell.Row))
        return;
    history_.RecordChange(engine_);
    if (insertMode_)
        StampPreview(shape_, board, board.Width(), board.Height(), cell.Column - 1, cell.Row - 1);
    else
        engine_.SetCell(cell.Column, cell.Row, CellEdit::Toggle);
    Report(SessionChange::Board | SessionChange::History);
}

void LifeSession::SetInsertMode(bool on)
{
    insertMode_ = on;
    Report(SessionChange::InsertMode);
}

void LifeSession::SelectShape(const ShapePreview& shape)
{
    shape_ = shape;
    // The preview's storage is the tool's; the selected shape keeps bytes of
    // its own, so that the tool's next shape does not change it.
    shape_.Preview = shape.Preview.Copy();
}

void LifeSession::NewBoard()
{
    SessionChanges changes = SetRunningState(false);
    if (walking_)
        changes |= EndWalk();
    history_.RecordChange(engine_);
    engine_.Reset();
    Report(changes | SessionChange::Board | SessionChange::History);
}

void LifeSession::FillAtRandom(std::int32_t percent)
{
    history_.RecordChange(engine_);
    ::FillAtRandom(engine_, percent);
    Report(SessionChange::Board | SessionChange::Counters | SessionChange::History);
}

void LifeSession::SetWrapEdges(bool on)
{
    history_.RecordChange(engine_);
    engine_.SetWrapEdges(on);
    Report(SessionChange::Edges | SessionChange::History);
}

void LifeSession::BeginChange()
{
    history_.RecordChange(engine_);
    Report(SessionChange::History);
}

// ---------------------------------------------------------------------------
// The history

SessionChanges LifeSession::StopForHistory()
{
    SessionChanges changes;
    if (walking_)
        changes |= EndWalk();
    return changes | SetRunningState(false);
}

namespace {

// All that a board brought back from the history, or opened, can change.
constexpr SessionChanges RestoredBoard =
    SessionChange::Board | SessionChange::Counters | SessionChange::History | SessionChange::Edges;

} // namespace

void LifeSession::Undo()
{
    const SessionChanges changes = StopForHistory();
    history_.Undo(engine_);
    Report(changes | RestoredBoard);
}

void LifeSession::Redo()
{
    const SessionChanges changes = StopForHistory();
    history_.Redo(engine_);
    Report(changes | RestoredBoard);
}

void LifeSession::StepBack()
{
    const SessionChanges changes = StopForHistory();
    history_.StepBack(engine_);
    Report(changes | RestoredBoard);
}

// ---------------------------------------------------------------------------
// An opened board

void LifeSession::OpenBoard(const OpenedBoard& board)
{
    const SessionChanges changes = StopForHistory();
    history_.RecordChange(engine_);
    SetBoard(engine_, board);
    Report(changes | RestoredBoard);
}

void LifeSession::PastePattern(const Pattern& pattern)
{
    history_.RecordChange(engine_);
    StampPattern(pattern, engine_.GetBoard(), engine_.GetWidth(), engine_.GetHeight());
    Report(SessionChange::Board | SessionChange::History);
}

// ---------------------------------------------------------------------------
// The sprite walk

void LifeSession::SetSpritePicture(std::int32_t width, std::int32_t height)
{
    spriteWidth_ = width;
    spriteHeight_ = height;
}

void LifeSession::StartWalk()
{
    walking_ = true;
    Report(SetRunningState(true) | SessionChange::Walk);
    // Only now does the course go back to the top-left corner: the frame the
    // report above brought shows the sprite where the last walk left it (at
    // the corner, mirrored, before the first walk), and the first step
    // starts from the corner.
    walk_.Start(spriteWidth_, spriteHeight_);
}

SessionChanges LifeSession::EndWalk()
{
    walking_ = false;
    return SetRunningState(false) | SessionChange::Walk;
}

void LifeSession::StopWalk() { Report(EndWalk()); }
