#include "RowStep.h"

#include <algorithm>
#include <bit>
#include <cstring>

// ---------------------------------------------------------------------------
// Whole rows at a time
//
// The step works on all columns of a row (a bitsliced::Row) at once: a
// number from 0 to 8 per column is held in four words, word b holding bit b
// of every column's number, and adding such numbers takes a handful of
// logical operations for all 64 columns together.

namespace bitsliced {
namespace {

// 0 to 8 for every column; Bit[b] holds bit b of each.
struct Count {
    Word Bit[4];
};

// 0 to 3 for every column.
struct SmallSum {
    Word Lo;
    Word Hi;
};

// Full adder, column by column.
SmallSum AddThree(Word x, Word y, Word z)
{
    const Word xy = x ^ y;
    return {xy ^ z, (x & y) | (xy & z)};
}

// How many of the eight neighbours of each column have their bit set in the
// given rows. Bit j stands for column j + 1, so shifting a row up by one
// place brings every cell's left neighbour into its column, and down by one
// its right neighbour. On a bounded board column 1 has no left neighbour and
// the last column no right one: the shifts bring in zeros there, the dead
// border. On a wrapped board (Wrap) the bit shifted out at one end comes in
// at the other: the last column is the left neighbour of column 1, and
// column 1 the right neighbour of the last. Bits above the board's columns
// then hold what no caller reads; the step masks them off.
template <bool Wrap>
Word FromLeft(Word x, int width)
{
    if constexpr (Wrap)
        return x << 1 | x >> (width - 1);
    else
        return x << 1;
}

template <bool Wrap>
Word FromRight(Word x, int width)
{
    if constexpr (Wrap)
        return x >> 1 | (x & 1u) << (width - 1);
    else
        return x >> 1;
}

template <bool Wrap>
Count Neighbours(Word above, Word here, Word below, int width)
{
    const SmallSum a = AddThree(FromLeft<Wrap>(above, width), above, FromRight<Wrap>(above, width));
    const SmallSum b = AddThree(FromLeft<Wrap>(below, width), below, FromRight<Wrap>(below, width));
    const Word left = FromLeft<Wrap>(here, width);
    const Word right = FromRight<Wrap>(here, width);
    const SmallSum m = {left ^ right, left & right};

    // a + b, 0 to 6 in three bits.
    const Word s0 = a.Lo ^ b.Lo;
    const Word c0 = a.Lo & b.Lo;
    const Word t = a.Hi ^ b.Hi;
    const Word s1 = t ^ c0;
    const Word s2 = (a.Hi & b.Hi) | (t & c0);

    // + m, 0 to 8 in four bits.
    const Word c1 = s0 & m.Lo;
    const Word u = s1 ^ m.Hi;
    const Word c2 = (s1 & m.Hi) | (u & c1);
    return {{s0 ^ m.Lo, u ^ c1, s2 ^ c2, s2 & c2}};
}

// The columns whose number equals value.
Word Equals(const Count& n, unsigned value)
{
    Word differ = 0;
    for (unsigned b = 0; b < 4; ++b)
        differ |= n.Bit[b] ^ ((value >> b & 1u) ? AllColumns : 0);
    return ~differ;
}

// The columns whose number is one of the set bits of counts (bit c: count c).
Word AnyOf(const Count& n, unsigned counts)
{
    Word match = 0;
    for (; counts != 0; counts &= counts - 1)
        match |= Equals(n, static_cast<unsigned>(std::countr_zero(counts)));
    return match;
}

// The colour choice of ChooseColour for every column at once, as one word per
// colour with exactly one of the four bits set in each column.
std::array<Word, 4> ChooseColours(const Count (&tally)[4], const Count& count)
{
    // The most frequent colour, the lowest of a tie. Going down from the
    // highest bit, a colour stays a candidate in a column while no other
    // candidate has a bit set there that it lacks; the candidates left have
    // the largest tally.
    Word candidate[4] = {AllColumns, AllColumns, AllColumns, AllColumns};
    for (int b = 3; b >= 0; --b) {
        Word someHave = 0;
        for (int k = 0; k < 4; ++k)
            someHave |= candidate[k] & tally[k].Bit[b];
        for (int k = 0; k < 4; ++k)
            candidate[k] &= tally[k].Bit[b] | ~someHave;
    }
    const Word best[4] = {
        candidate[0],
        candidate[1] & ~candidate[0],
        candidate[2] & ~(candidate[0] | candidate[1]),
        ~(candidate[0] | candidate[1] | candidate[2]),
    };

    // Where no colour occurs twice every tally is 0 or 1, so bit 0 tells
    // which colours are missing; the highest missing one, or colour 1 when
    // none is.
    Word missing[4];
    for (int k = 0; k < 4; ++k)
        missing[k] = ~tally[k].Bit[0];
    const Word spare[4] = {
        ~(missing[1] | missing[2] | missing[3]),
        missing[1] & ~(missing[2] | missing[3]),
        missing[2] & ~missing[3],
        missing[3],
    };

    Word twice = 0;
    for (int k = 0; k < 4; ++k)
        twice |= tally[k].Bit[1] | tally[k].Bit[2] | tally[k].Bit[3];
    // No live neighbour at all: every tally is 0 and the choice is colour 1.
    const Word alone = ~(count.Bit[0] | count.Bit[1] | count.Bit[2] | count.Bit[3]);
    const Word once = ~twice & ~alone;
    return {
        (twice & best[0]) | (once & spare[0]) | alone,
        (twice & best[1]) | (once & spare[1]),
        (twice & best[2]) | (once & spare[2]),
        (twice & best[3]) | (once & spare[3]),
    };
}

// One row of the next generation from three rows of the current one.
// columns marks the board's width columns; births and deaths are those of
// the row.
template <bool Wrap>
Row StepRow(const Row& above, const Row& here, const Row& below, const RuleMasks& rules, Word columns, int width,
            int& births, int& deaths)
{
    Count tally[4];
    for (int k = 0; k < 4; ++k)
        tally[k] = Neighbours<Wrap>(above.Colour[k], here.Colour[k], below.Colour[k], width);
    const Count count = Neighbours<Wrap>(above.Live(), here.Live(), below.Live(), width);

    const Word alive = here.Live();
    const Word lives = (AnyOf(count, rules.Either) | (alive & AnyOf(count, rules.SurviveOnly)) |
                        (~alive & AnyOf(count, rules.BirthOnly))) &
                       columns;
    const std::array<Word, 4> colour = ChooseColours(tally, count);

    Row next;
    for (int k = 0; k < 4; ++k)
        next.Colour[k] = colour[k] & lives;
    births = std::popcount(lives & ~alive);
    deaths = std::popcount(alive & ~lives);
    return next;
}

// Byte j of Spread[x] is bit j of x: eight cells of a row word as eight bytes.
constexpr std::array<Word, 256> Spread = [] {
    std::array<Word, 256> table{};
    for (unsigned x = 0; x < 256; ++x)
        for (unsigned j = 0; j < 8; ++j)
            table[x] |= Word{(x >> j) & 1u} << (8 * j);
    return table;
}();

// Writes a row as cell values into the width bytes from cells on.
void StoreRow(const Row& row, std::uint8_t* cells, int width)
{
    // The value of a colour-k cell is k: bit 0 is set for colours 1 and 3,
    // bit 1 for 2 and 3, bit 2 for 4.
    const Word bit0 = row.Colour[0] | row.Colour[2];
    const Word bit1 = row.Colour[1] | row.Colour[2];
    const Word bit2 = row.Colour[3];
    for (int at = 0; at < width; at += 8) {
        const Word bytes =
            Spread[(bit0 >> at) & 0xFF] | Spread[(bit1 >> at) & 0xFF] << 1 | Spread[(bit2 >> at) & 0xFF] << 2;
        const int n = std::min(8, width - at);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(cells + at, &bytes, static_cast<std::size_t>(n));
        } else {
            for (int j = 0; j < n; ++j)
                cells[at + j] = static_cast<std::uint8_t>(bytes >> (8 * j));
        }
    }
}

Row LoadRow(const std::uint8_t* cells, int width)
{
    Row row;
    for (int j = 0; j < width; ++j)
        if (const unsigned v = cells[j]; v >= 1 && v <= 4)
            row.Colour[v - 1] |= Word{1} << j;
    return row;
}

} // namespace
} // namespace bitsliced

using namespace bitsliced;

// ---------------------------------------------------------------------------
// The row step

RowStep::RowStep(std::int32_t width, std::int32_t height)
    : width_(width),
      height_(height),
      stride_(static_cast<std::size_t>(width) + 2),
      size_(stride_ * (static_cast<std::size_t>(height) + 2)),
      columns_(width >= 64 ? AllColumns : (Word{1} << width) - 1)
{
    const auto rows = static_cast<std::size_t>(height) + 2;
    for (Generation& g : made_) {
        g.Cells.assign(size_, 0);
        g.Rows.assign(rows, Row{});
        g.Births.assign(rows, 0);
        g.Deaths.assign(rows, 0);
    }
    // The border rows are always empty and so always repeat.
    repeats_.assign(rows, 1);
    nextRepeats_.assign(rows, 1);
}

void RowStep::SetRules(const bool (&lives)[2][9])
{
    rules_ = {};
    for (unsigned count = 0; count <= 8; ++count) {
        const bool survives = lives[1][count];
        const bool isBorn = lives[0][count];
        const unsigned bit = 1u << count;
        if (survives && isBorn)
            rules_.Either |= bit;
        else if (survives)
            rules_.SurviveOnly |= bit;
        else if (isBorn)
            rules_.BirthOnly |= bit;
    }
    // The generations kept were made under the old rules.
    latest_ = -1;
}

void RowStep::SetWrap(bool on)
{
    if (on == wrap_)
        return;
    wrap_ = on;
    // The generations kept were made on the other kind of edges.
    latest_ = -1;
}

void RowStep::SetEdgeRows(Generation& generation) const
{
    const auto last = static_cast<std::size_t>(height_);
    generation.Rows[0] = wrap_ ? generation.Rows[last] : Row{};
    generation.Rows[last + 1] = wrap_ ? generation.Rows[1] : Row{};
}

bool RowStep::Fits(const std::uint8_t* board) const
{
    for (std::int32_t row = 0; row <= height_ + 1; ++row) {
        const std::uint8_t* line = board + static_cast<std::size_t>(row) * stride_;
        const bool borderRow = row == 0 || row == height_ + 1;
        for (std::int32_t column = 0; column <= width_ + 1; ++column) {
            const bool border = borderRow || column == 0 || column == width_ + 1;
            if (line[column] > 4 || (border && line[column] != 0))
                return false;
        }
    }
    return true;
}

void RowStep::Load(const std::uint8_t* board, Generation& into) const
{
    std::memcpy(into.Cells.data(), board, size_);
    for (std::int32_t row = 1; row <= height_; ++row)
        into.Rows[static_cast<std::size_t>(row)] = LoadRow(board + static_cast<std::size_t>(row) * stride_ + 1, width_);
}

void RowStep::MakeRow(int row, const Generation& from, Generation& into)
{
    const auto r = static_cast<std::size_t>(row);
    int births = 0;
    int deaths = 0;
    const Row next = wrap_ ? StepRow<true>(from.Rows[r - 1], from.Rows[r], from.Rows[r + 1], rules_, columns_, width_,
                                           births, deaths)
                           : StepRow<false>(from.Rows[r - 1], from.Rows[r], from.Rows[r + 1], rules_, columns_, width_,
                                            births, deaths);

    // `into` holds the generation made Period steps ago; note whether this
    // row repeats it, and write the cells only where they change.
    nextRepeats_[r] = next == into.Rows[r];
    if (!nextRepeats_[r]) {
        into.Rows[r] = next;
        StoreRow(next, into.Cells.data() + r * stride_ + 1, width_);
    }
    into.TotalBirths += births - into.Births[r];
    into.TotalDeaths += deaths - into.Deaths[r];
    into.Births[r] = static_cast<std::uint8_t>(births);
    into.Deaths[r] = static_cast<std::uint8_t>(deaths);
}

bool RowStep::Step(const std::uint8_t* from, std::uint8_t* to, std::int32_t& births, std::int32_t& deaths)
{
    if (latest_ >= 0 && std::memcmp(from, made_[static_cast<std::size_t>(latest_)].Cells.data(), size_) == 0) {
        cleanSteps_ = std::min(cleanSteps_ + 1, Period + 1);
    } else {
        // Edited, reset or new rules: start afresh from the board as it is.
        if (!Fits(from)) {
            latest_ = -1;
            return false;
        }
        latest_ = std::max(latest_, 0);
        Load(from, made_[static_cast<std::size_t>(latest_)]);
        cleanSteps_ = 0;
    }

    // The slot after the latest holds the generation made Period steps ago.
    // Its rows can be kept once the Period steps since then all started from
    // what the step before had made: then equal source rows mean equal rows.
    const int next = (latest_ + 1) % Period;
    Generation& source = made_[static_cast<std::size_t>(latest_)];
    SetEdgeRows(source);
    Generation& made = made_[static_cast<std::size_t>(next)];
    const bool keepRepeats = cleanSteps_ > Period;
    for (std::int32_t row = 1; row <= height_; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (keepRepeats && repeats_[r - 1] && repeats_[r] && repeats_[r + 1])
            nextRepeats_[r] = 1;
        else
            MakeRow(row, source, made);
    }
    // Rows 0 and height + 1 stand for the rows above the first and below the
    // last: empty on a bounded board, so they always repeat; on a wrapped one
    // the last row and the first, which repeat when those do.
    const auto last = static_cast<std::size_t>(height_);
    nextRepeats_[0] = wrap_ ? nextRepeats_[last] : 1;
    nextRepeats_[last + 1] = wrap_ ? nextRepeats_[1] : 1;
    std::swap(repeats_, nextRepeats_);

    std::memcpy(to, made.Cells.data(), size_);
    births = made.TotalBirths;
    deaths = made.TotalDeaths;
    latest_ = next;
    return true;
}
