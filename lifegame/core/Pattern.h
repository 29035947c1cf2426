#pragma once
// A pattern as a reader found it, before it goes anywhere: its size, its
// cells and, where the file has them, their colours; and the one way a
// pattern is put into a board or the shape tool's preview.

#include "LifeSimulation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The interior a pattern is to be centred in. A reader keeps only the rows
// that can show there, and leaves out the cells of a pattern too large to
// centre in it (one that reaches more than three cells past it).
struct PatternArea {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// A cell of a pattern: dead, a colour from 1 to 4, or live with no colour
// of its own (the colour is drawn when the pattern is placed).
inline constexpr std::uint8_t DeadCell = 0;
inline constexpr std::uint8_t UncolouredCell = 0xFF;

struct Pattern {
    // The size the file gives; it may be larger than the frame, or even
    // negative in an old shape file.
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Width x Height cells row by row, top row first, when the pattern fits
    // its frame; empty otherwise.
    std::vector<std::uint8_t> Cells;
    // Set when the pattern is too large to centre in the frame it was read
    // for: it then has no cells, and a plaintext pattern no size either.
    bool TooLarge = false;
    // The rule of an RLE header ("B3/S23:P64,64"), as written; empty when the
    // file gives none.
    std::string Rule;

    std::uint8_t At(std::int32_t column, std::int32_t row) const
    {
        return Cells[static_cast<std::size_t>(column) +
                     static_cast<std::size_t>(row) * static_cast<std::size_t>(Width)];
    }
    std::uint8_t& At(std::int32_t column, std::int32_t row)
    {
        return Cells[static_cast<std::size_t>(column) +
                     static_cast<std::size_t>(row) * static_cast<std::size_t>(Width)];
    }
};

// Where the pattern's first column (or row) goes so that it is centred in
// frameCells, an odd spare cell going right (or down). Wide enough for any
// int32 size; below 0 means the pattern is too large to show.
std::int32_t CentredStart(std::int32_t frameCells, std::int32_t patternCells);

// Whether a pattern of that size can be centred in the frame (it may still
// reach up to three cells past it, and is then cut).
bool FitsArea(const PatternArea& frame, std::int32_t width, std::int32_t height);

// A pattern of width x height dead cells, with room for its cells only when
// it fits the frame.
Pattern EmptyPattern(const PatternArea& frame, std::int32_t width, std::int32_t height);

// How many of a pattern's rows can show when it is centred in the frame: a
// reader need not read the rest.
std::int64_t RowsShown(const PatternArea& frame, std::int32_t height);

// Puts the pattern into a board of width x height interior cells (with its
// dead border, laid out like any board), centred as CentredStart places it:
// every interior cell becomes the pattern's cell there, or dead where the
// pattern has none; cells past the interior are cut. A live cell without a
// colour gets a random one from 1 to 4, drawn row by row. A pattern too large
// to centre leaves the board all dead. Gives where the pattern's first
// column and row lie (each below 0 when it is too large).
struct PatternPlace {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
};
PatternPlace PlacePattern(const Pattern& pattern, const LSArray_t& cells, std::int32_t width, std::int32_t height);
// The same over the board as it is: only the pattern's live cells are
// written, the other cells stay.
PatternPlace StampPattern(const Pattern& pattern, const LSArray_t& cells, std::int32_t width, std::int32_t height);

// The pattern cut down to the smallest box that holds its live cells; an
// empty pattern stays as it is.
Pattern TrimPattern(const Pattern& pattern);
