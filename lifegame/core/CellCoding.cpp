#include "CellCoding.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace {

constexpr unsigned ValueBits = 3;
constexpr std::uint8_t MaxValue = (1u << ValueBits) - 1;
constexpr unsigned MaxRun = 0xFFu >> ValueBits;
constexpr std::uint64_t LowSeven = 0x7F7F7F7F7F7F7F7Full;
// A word's first cell is its lowest byte.
static_assert(std::endian::native == std::endian::little);

} // namespace

std::optional<std::size_t> EncodeCells(std::span<const std::uint8_t> cells, std::span<std::uint8_t> code)
{
    assert(code.size() >= cells.size());
    std::size_t out = 0;
    std::size_t next = 0; // the cell after the last live one
    unsigned over = 0;
    // The cells eight at a time: a word's live cells are found from its bits,
    // so the dead ones cost nothing each and the loop does not branch on
    // every cell, which in a busy board the processor could not foresee.
    const std::size_t whole = cells.size() - cells.size() % 8;
    for (std::size_t at = 0; at < cells.size(); at += 8) {
        std::uint64_t word = 0;
        if (at < whole)
            std::memcpy(&word, cells.data() + at, 8);
        else
            std::memcpy(&word, cells.data() + at, cells.size() - at);
        over |= static_cast<unsigned>((word | word >> 32) & 0xF8F8F8F8u);
        // The high bit of each byte that is not 0.
        std::uint64_t live = (((word & LowSeven) + LowSeven) | word) & ~LowSeven;
        while (live != 0) {
            const std::size_t here = at + static_cast<std::size_t>(std::countr_zero(live)) / 8;
            std::size_t run = here - next;
            for (; run > MaxRun; run -= MaxRun)
                code[out++] = static_cast<std::uint8_t>(MaxRun << ValueBits);
            code[out++] = static_cast<std::uint8_t>(run << ValueBits | cells[here]);
            next = here + 1;
            live &= live - 1;
        }
    }
    if ((over & 0xF8F8F8F8u) != 0)
        return std::nullopt;
    return out;
}

void DecodeCells(std::span<const std::uint8_t> code, std::span<std::uint8_t> cells)
{
    std::fill(cells.begin(), cells.end(), std::uint8_t{0});
    std::size_t at = 0;
    for (const std::uint8_t byte : code) {
        at += byte >> ValueBits;
        const std::uint8_t value = byte & MaxValue;
        if (value == 0)
            continue;
        if (at >= cells.size())
            return;
        cells[at++] = value;
    }
}
