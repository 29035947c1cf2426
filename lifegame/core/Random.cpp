#include "Random.h"

#include <chrono>
#include <random>

namespace platform {

namespace {

std::mt19937_64& Generator()
{
    static std::mt19937_64 engine;
    return engine;
}

} // namespace

void Randomize()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Generator().seed(static_cast<std::uint64_t>(now));
}

void RandSeed(std::uint64_t seed) { Generator().seed(seed); }

int Random(int range)
{
    // Lemire's multiply-and-shift on the upper 32 bits: uniform enough for
    // colours, and it never allocates (std::uniform_int_distribution may not
    // be trusted to draw the same way on every library).
    const std::uint64_t high = Generator()() >> 32;
    return static_cast<int>((high * static_cast<std::uint64_t>(range)) >> 32);
}

} // namespace platform
