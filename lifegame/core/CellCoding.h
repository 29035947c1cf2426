#pragma once
// A compact form of a board's cells, for the states the board's history
// keeps: a busy board takes about one byte per live cell, an empty one none.
//
// Each byte b stands for b >> 3 dead cells (0 to 31), then, when b & 7 is
// not 0, one cell of that value. Longer runs of dead cells take bytes with
// no cell after them (31 dead cells each). The dead cells after the last
// live one are not written: decoding leaves every cell the code does not
// reach dead. A byte stands for at least one cell, so the code is never
// longer than the cells, and as long only when every cell is alive. A cell
// above 7 cannot be coded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Writes the coded form of the cells to the start of code, which must hold
// at least as many bytes as there are cells, and gives its length; nothing
// when some cell is above 7 (code then holds no meaning).
std::optional<std::size_t> EncodeCells(std::span<const std::uint8_t> cells, std::span<std::uint8_t> code);

// Sets every one of the cells from the code: those it names to their values,
// all others dead. What the code names beyond the last cell is left out.
void DecodeCells(std::span<const std::uint8_t> code, std::span<std::uint8_t> cells);
