#include "BoardFill.h"

#include "Random.h"

#include <algorithm>

void FillAtRandom(CLifeSimulation& engine, std::int32_t percent)
{
    percent = std::clamp(percent, FillDensityMin, FillDensityMax);
    platform::RandomGenerator& random = engine.Colours();
    const LSArray_t board = engine.GetBoard();
    for (std::int32_t row = 1; row <= board.Height(); ++row)
        for (std::int32_t column = 1; column <= board.Width(); ++column) {
            const bool live = random.Draw(100) < percent;
            board[board.Index(column, row)] = live ? static_cast<std::uint8_t>(1 + random.Draw(4)) : std::uint8_t{0};
        }
    engine.SetCounters(0, 0, 0);
}
