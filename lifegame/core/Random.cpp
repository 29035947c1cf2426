#include "Random.h"

#include <chrono>

namespace platform {

void RandomGenerator::SeedFromClock()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::uint64_t>(now));
}

int RandomGenerator::Draw(int range)
{
    // Lemire's multiply-and-shift on the upper 32 bits: uniform enough for
    // colours, and it never allocates (std::uniform_int_distribution may not
    // be trusted to draw the same way on every library).
    const std::uint64_t high = engine_() >> 32;
    return static_cast<int>((high * static_cast<std::uint64_t>(range)) >> 32);
}

RandomGenerator& ProgramRandom()
{
    static RandomGenerator generator;
    return generator;
}

void Randomize() { ProgramRandom().SeedFromClock(); }

void RandSeed(std::uint64_t seed) { ProgramRandom().Seed(seed); }

int Random(int range) { return ProgramRandom().Draw(range); }

} // namespace platform
