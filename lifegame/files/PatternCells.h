#pragma once
// The live cells of a pattern gathered from anywhere in the plane, as the
// readers of RLE, Life 1.05, Life 1.06 and macrocell files meet them, and
// made into a pattern as large as their box. No cell is dropped: a cell
// outside a box the file declares makes the pattern larger, and a pattern
// too large for the frame is marked so, with its size.

#include "Pattern.h"

#include <cstdint>
#include <set>
#include <utility>

class PatternCells {
public:
    // The largest coordinate a reader passes on; larger ones are its
    // error, so that the box's sums cannot overflow.
    static constexpr std::int64_t MaxCoordinate = std::int64_t{1} << 60;

    explicit PatternCells(const PatternArea& frame) : frame_(frame) {}

    // Makes the box hold the cells from (left, top) to (right, bottom), dead
    // or not: an RLE header's box.
    void Include(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    // count live cells in a row from (column, row) on, none with a colour
    // of its own.
    void AddRun(std::int64_t column, std::int64_t row, std::int64_t count);
    void Add(std::int64_t column, std::int64_t row) { AddRun(column, row, 1); }

    // Whether the box so far can still be centred in the frame; once it
    // cannot, the cells are no longer kept.
    bool Fits() const { return !tooLarge_; }
    // Whether a cell or a box was given.
    bool Any() const { return any_; }

    // The pattern of the box, its first column and row the box's; with no
    // cell and no box, 0 x 0. One too large for the frame has no cells, and
    // its size, or 0 x 0 when that is beyond 32 bits.
    Pattern Take() const;

private:
    void Grow(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    PatternArea frame_;
    bool any_ = false;
    bool tooLarge_ = false;
    std::int64_t left_ = 0;
    std::int64_t top_ = 0;
    std::int64_t right_ = 0;
    std::int64_t bottom_ = 0;
    // (row, column) of each live cell, while the box fits: never more than
    // the frame's cells, however often a file names a cell.
    std::set<std::pair<std::int64_t, std::int64_t>> live_;
};
