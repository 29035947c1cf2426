#pragma once
// Pseudo-random generators for the random colours. The program has one,
// ProgramRandom, which each program seeds once, from the clock, at start-up
// (its main.cpp); a test or a benchmark seeds it with a fixed value instead,
// so that its run repeats. Unseeded a generator draws as if seeded with a
// constant. Whatever draws colours can be given a generator of its own, so
// that a test repeats its draws without touching the program's.

#include <cstdint>
#include <random>

namespace platform {

class RandomGenerator {
public:
    // Seeds the generator from the system clock.
    void SeedFromClock();
    // Seeds the generator with a fixed value, so that its draws repeat.
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // A uniformly drawn integer from 0 to range - 1; range must be positive.
    // Never allocates.
    int Draw(int range);

private:
    std::mt19937_64 engine_;
};

// The program's one generator.
RandomGenerator& ProgramRandom();

// The same as ProgramRandom().SeedFromClock().
void Randomize();

// The same as ProgramRandom().Seed(seed).
void RandSeed(std::uint64_t seed);

// A draw of the program's generator: ProgramRandom().Draw(range).
int Random(int range);

} // namespace platform
