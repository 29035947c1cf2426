/*
 * Redraws each interior cell through its index in the engine's board, leaves the border cells
 * alone and resets the counters last.
 */
#include "BoardFill.h"

#include "Random.h"

#include <algorithm>

void FillAtRandom(CLifeSimulation& engine, std::int32_t percent)
{
    percent = std::clamp(percent, FillDensityMin, FillDensityMax);
    const LSArray_t board = engine.GetBoard();
    for (std::int32_t row = 1; row <= engine.GetHeight(); ++row)
        for (std::int32_t column = 1; column <= engine.GetWidth(); ++column) {
            const bool live = platform::Random(100) < percent;
            board[static_cast<std::size_t>(engine.CellIndex(column, row))] =
                live ? static_cast<std::uint8_t>(1 + platform::Random(4)) : std::uint8_t{0};
        }
    engine.SetCounters(0, 0, 0);
}
