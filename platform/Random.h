#pragma once
// The program's one pseudo-random generator. It is seeded once, from the
// clock, when the Life engine is created; every random colour is drawn from it.

#include <cstdint>

namespace platform {

// Seeds the generator from the system clock.
void Randomize();

// Seeds the generator with a fixed value, so that a run can be repeated.
void RandSeed(std::uint64_t seed);

// A uniformly drawn integer from 0 to range - 1; range must be positive.
int Random(int range);

} // namespace platform
