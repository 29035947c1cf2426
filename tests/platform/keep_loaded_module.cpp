// A library loaded at run time, as a GL driver is: it keeps memory that only
// its own global points to, growing it with realloc.

#include <cstddef>
#include <cstdlib>

namespace {
void* kept = nullptr;
}

extern "C" bool Keep(std::size_t bytes)
{
    void* grown = std::realloc(kept, bytes);
    if (grown != nullptr)
        kept = grown;
    return grown != nullptr;
}
