#pragma once
// The program's one pseudo-random generator; every random colour is drawn
// from it. Each program seeds it once, from the clock, at start-up (its
// main.cpp); a test or a benchmark seeds it with a fixed value instead, so
// that its run repeats. Unseeded it draws as if seeded with a constant.

#include <cstdint>

namespace platform {

// Seeds the generator from the system clock.
void Randomize();

// Seeds the generator with a fixed value, so that a run can be repeated.
void RandSeed(std::uint64_t seed);

// A uniformly drawn integer from 0 to range - 1; range must be positive.
int Random(int range);

} // namespace platform
