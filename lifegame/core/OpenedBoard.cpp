#include "OpenedBoard.h"

void SetBoard(CLifeSimulation& engine, const OpenedBoard& board)
{
    const std::string birth = board.Rules ? board.Rules->Birth : engine.GetBirthRule();
    const std::string survive = board.Rules ? board.Rules->Survive : engine.GetSurviveRule();
    engine.Reset();
    engine.SetBirthRule(birth);
    engine.SetSurviveRule(survive);
    if (board.Rules && board.Rules->WrapEdges)
        engine.SetWrapEdges(*board.Rules->WrapEdges);
    PlacePattern(board.Cells, engine.GetBoard(), engine.GetWidth(), engine.GetHeight());
}
