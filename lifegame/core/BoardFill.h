#pragma once
// Random fill of the board: every interior cell comes alive with a chance
// given in percent, each live cell in a random colour 1 to 4, drawn from the
// program's random generator (platform/Random.h). The counters start again
// from 0, as on a new board; the rules and the edges stay.

#include "LifeSimulation.h"

#include <cstdint>

// The density's range and its first value in the fill dialog.
constexpr std::int32_t FillDensityMin = 1;
constexpr std::int32_t FillDensityMax = 100;
constexpr std::int32_t FillDensityDefault = 25;

// Fills the engine's board; a percent outside 1 to 100 is taken as the
// nearest of the two.
void FillAtRandom(CLifeSimulation& engine, std::int32_t percent);
