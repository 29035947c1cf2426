#include "LifeSimulation.h"

#include "Canvas.h"
#include "Random.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

// ---------------------------------------------------------------------------
// LSArray_t

LSArray_t::LSArray_t(std::size_t size)
    : bytes_(size ? std::make_shared<std::uint8_t[]>(size) : nullptr), size_(size)
{
}

void LSArray_t::SetLength(std::size_t size)
{
    if (size == size_)
        return;
    LSArray_t resized(size);
    if (size_ && size)
        std::memcpy(resized.data(), data(), std::min(size, size_));
    *this = resized;
}

// ---------------------------------------------------------------------------
// Colour choice of one cell

namespace {

// The colour of a cell that lives on or is born, from how many of its live
// neighbours have each colour (tally[1] to tally[4]): the colour most of them
// have, the lowest of a tie, unless no colour occurs twice; then the highest
// colour that none of them has, or 1 when all four occur once.
std::uint8_t ChooseColour(const std::uint8_t (&tally)[5])
{
    int best = 1;
    int spare = 1;
    for (int k = 1; k <= 4; ++k) {
        if (tally[k] > tally[best])
            best = k;
        else if (tally[k] == 0)
            spare = k;
    }
    return static_cast<std::uint8_t>(tally[best] == 1 ? spare : best);
}

} // namespace

// ---------------------------------------------------------------------------
// Whole rows at a time
//
// A row of up to 64 cells is held as four 64-bit words, one per colour: bit j
// of word k is set when the cell in column j + 1 is live with colour k + 1.
// The step then works on all columns of a row at once ("bit-sliced"): a
// number from 0 to 8 per column is held in four words, word b holding bit b
// of every column's number, and adding such numbers takes a handful of
// logical operations for all 64 columns together.

namespace {

using Word = std::uint64_t;
constexpr Word AllColumns = ~Word{0};

struct Row {
    Word Colour[4] = {};
    Word Live() const { return Colour[0] | Colour[1] | Colour[2] | Colour[3]; }
    bool operator==(const Row&) const = default;
};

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
// its right neighbour. Column 1 has no left neighbour and column 64 no right
// one: the shifts bring in zeros there, the dead border.
Count Neighbours(Word above, Word here, Word below)
{
    const SmallSum a = AddThree(above << 1, above, above >> 1);
    const SmallSum b = AddThree(below << 1, below, below >> 1);
    const SmallSum m = {(here << 1) ^ (here >> 1), (here << 1) & (here >> 1)};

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

// The rule sets as sets of counts, split by whom a count lets live.
struct RuleMasks {
    unsigned Either = 0;      // survival and birth
    unsigned SurviveOnly = 0; // survival only
    unsigned BirthOnly = 0;   // birth only
};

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
// columns marks the board's columns; births and deaths are those of the row.
Row StepRow(const Row& above, const Row& here, const Row& below, const RuleMasks& rules, Word columns,
            int& births, int& deaths)
{
    Count tally[4];
    for (int k = 0; k < 4; ++k)
        tally[k] = Neighbours(above.Colour[k], here.Colour[k], below.Colour[k]);
    const Count count = Neighbours(above.Live(), here.Live(), below.Live());

    const Word alive = here.Live();
    const Word lives = (AnyOf(count, rules.Either) | (alive & AnyOf(count, rules.SurviveOnly))
                        | (~alive & AnyOf(count, rules.BirthOnly)))
                       & columns;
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
        const Word bytes = Spread[(bit0 >> at) & 0xFF] | Spread[(bit1 >> at) & 0xFF] << 1
                           | Spread[(bit2 >> at) & 0xFF] << 2;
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

// ---------------------------------------------------------------------------
// The row history
//
// A settled board mostly repeats itself: still lifes every generation,
// blinkers every second one, and the colours of some still lifes every third
// or sixth. The history keeps the last Period generations that the step made,
// and a row whose three source rows equal those of Period generations ago
// turns out as it did then, with the same births and deaths: it is copied
// from there instead of being computed.
//
// The board's owners write into it between steps (cell toggles, stamps, a
// reset), so each step first checks that the board is still the one the last
// step made; if not, it starts the history afresh from the board as it is.

class CLifeSimulation::RowHistory {
public:
    // 12 covers the periods 1, 2, 3, 4 and 6, which nearly every settled
    // region of a soup has.
    static constexpr int Period = 12;

    RowHistory(std::int32_t width, std::int32_t height);

    void SetRules(const bool (&lives)[2][9]);

    // Writes the next generation of the board `from` into `to`, which is all
    // zero. False, with `to` untouched, for a board that rows cannot hold:
    // a live border cell or a value other than 0 to 4; the caller then steps
    // cell by cell.
    bool Step(const std::uint8_t* from, std::uint8_t* to, std::int32_t& births, std::int32_t& deaths);

private:
    // A generation made by the step, in both forms, with its births and
    // deaths row by row and in all. Rows 0 and height + 1 stay empty.
    struct Generation {
        std::vector<std::uint8_t> Cells;
        std::vector<Row> Rows;
        std::vector<std::uint8_t> Births;
        std::vector<std::uint8_t> Deaths;
        std::int32_t TotalBirths = 0;
        std::int32_t TotalDeaths = 0;
    };

    bool Fits(const std::uint8_t* board) const;
    void Load(const std::uint8_t* board, Generation& into) const;
    void MakeRow(int row, const Generation& from, Generation& into);

    std::int32_t width_;
    std::int32_t height_;
    std::size_t stride_;
    std::size_t size_;
    Word columns_;
    RuleMasks rules_;
    std::array<Generation, Period> made_;
    // Slot of the latest generation made; -1 when the history is empty.
    int latest_ = -1;
    // Steps in a row, up to Period + 1, that started from the generation the
    // step before had made, under the same rules.
    int cleanSteps_ = 0;
    // Per row: whether the latest generation's row equals the one Period
    // generations earlier; and the same for the generation being made.
    std::vector<char> repeats_;
    std::vector<char> nextRepeats_;
};

CLifeSimulation::RowHistory::RowHistory(std::int32_t width, std::int32_t height)
    : width_(width), height_(height), stride_(static_cast<std::size_t>(width) + 2),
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

void CLifeSimulation::RowHistory::SetRules(const bool (&lives)[2][9])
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
    // What the history holds was made under the old rules.
    latest_ = -1;
}

bool CLifeSimulation::RowHistory::Fits(const std::uint8_t* board) const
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

void CLifeSimulation::RowHistory::Load(const std::uint8_t* board, Generation& into) const
{
    std::memcpy(into.Cells.data(), board, size_);
    for (std::int32_t row = 1; row <= height_; ++row)
        into.Rows[static_cast<std::size_t>(row)] = LoadRow(board + static_cast<std::size_t>(row) * stride_ + 1, width_);
}

void CLifeSimulation::RowHistory::MakeRow(int row, const Generation& from, Generation& into)
{
    const auto r = static_cast<std::size_t>(row);
    int births = 0;
    int deaths = 0;
    const Row next = StepRow(from.Rows[r - 1], from.Rows[r], from.Rows[r + 1], rules_, columns_, births, deaths);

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

bool CLifeSimulation::RowHistory::Step(const std::uint8_t* from, std::uint8_t* to, std::int32_t& births,
                                      std::int32_t& deaths)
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
    const Generation& source = made_[static_cast<std::size_t>(latest_)];
    Generation& made = made_[static_cast<std::size_t>(next)];
    const bool keepRepeats = cleanSteps_ > Period;
    for (std::int32_t row = 1; row <= height_; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (keepRepeats && repeats_[r - 1] && repeats_[r] && repeats_[r + 1])
            nextRepeats_[r] = 1;
        else
            MakeRow(row, source, made);
    }
    std::swap(repeats_, nextRepeats_);

    std::memcpy(to, made.Cells.data(), size_);
    births = made.TotalBirths;
    deaths = made.TotalDeaths;
    latest_ = next;
    return true;
}

// ---------------------------------------------------------------------------
// CLifeSimulation

namespace {

// The counters are 32-bit signed and wrap around past their largest value,
// as two's complement does. Signed overflow is undefined in C++, so the sum
// is taken in unsigned arithmetic, which wraps by definition, and converted
// back, which since C++20 keeps the bit pattern.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

CLifeSimulation::CLifeSimulation(std::int32_t width, std::int32_t height)
{
    platform::Randomize();
    BoardWidth = width;
    BoardHeight = height;
    const auto size = static_cast<std::size_t>(width + 2) * static_cast<std::size_t>(height + 2);
    Cells = LSArray_t(size);
    NextCells = LSArray_t(size);
    if (width >= 1 && width <= 64 && height >= 1)
        history_ = std::make_unique<RowHistory>(width, height);
    Reset();
}

CLifeSimulation::~CLifeSimulation() = default;

void CLifeSimulation::Reset()
{
    std::memset(Cells.data(), 0, Cells.size());
    std::memset(NextCells.data(), 0, NextCells.size());
    Generation = 0;
    Deaths = 0;
    Births = 0;
    SetSurviveRule("23");
    SetBirthRule("3");
}

void CLifeSimulation::NextGeneration()
{
    std::int32_t births = 0;
    std::int32_t deaths = 0;
    if (!history_ || !history_->Step(Cells.data(), NextCells.data(), births, deaths))
        PlainStep(births, deaths);

    Births = WrappingAdd(Births, births);
    Deaths = WrappingAdd(Deaths, deaths);
    std::swap(Cells, NextCells);
    std::memset(NextCells.data(), 0, NextCells.size());
    Generation = WrappingAdd(Generation, 1);
}

void CLifeSimulation::PlainStep(std::int32_t& births, std::int32_t& deaths) const
{
    const std::int32_t stride = BoardWidth + 2;
    const std::int32_t around[8] = {-1, -1 - stride, -stride, 1 - stride, 1, 1 + stride, stride, stride - 1};
    const std::uint8_t* const from = Cells.data();
    std::uint8_t* const to = NextCells.data();

    // Every cell of the new generation follows from the old one alone, so the
    // order does not matter: walk the interior row by row, in memory order.
    for (std::int32_t row = 1; row <= BoardHeight; ++row) {
        for (std::int32_t column = 1; column <= BoardWidth; ++column) {
            const std::int32_t at = column + row * stride;
            std::uint8_t tally[5] = {};
            int count = 0;
            for (const std::int32_t step : around) {
                // A board holds nothing but 0 to 4; any other byte counts as dead.
                const std::uint8_t v = from[at + step];
                if (v >= 1 && v <= 4) {
                    ++count;
                    ++tally[v];
                }
            }
            const bool alive = from[at] != 0;
            const bool lives = lives_[alive][count];
            to[at] = lives ? ChooseColour(tally) : 0;
            births += !alive && lives;
            deaths += alive && !lives;
        }
    }
}

void CLifeSimulation::ParseRule(const std::string& text, std::int32_t (&rule)[9], std::int32_t& last)
{
    const std::size_t n = std::min<std::size_t>(8, text.size());
    last = -1;
    for (std::size_t k = 0; k < n; ++k) {
        const int d = static_cast<unsigned char>(text[k]) - '0';
        if (d < 0 || d > 8) {
            rule[k] = -1;
            break;
        }
        rule[k] = d;
        ++last;
    }
}

std::string CLifeSimulation::FormatRule(const std::int32_t (&rule)[9], std::int32_t last)
{
    std::string text;
    for (std::int32_t k = 0; k <= last; ++k)
        text += static_cast<char>('0' + rule[k]);
    return text;
}

void CLifeSimulation::RebuildRuleTable()
{
    const std::int32_t* const birthBegin = BirthRule;
    const std::int32_t* const birthEnd = birthBegin + (BirthRuleLast + 1);
    const std::int32_t* const surviveBegin = SurviveRule;
    const std::int32_t* const surviveEnd = surviveBegin + (SurviveRuleLast + 1);
    for (int count = 0; count <= 8; ++count) {
        lives_[0][count] = std::find(birthBegin, birthEnd, count) != birthEnd;
        lives_[1][count] = std::find(surviveBegin, surviveEnd, count) != surviveEnd;
    }
    if (history_)
        history_->SetRules(lives_);
}

void CLifeSimulation::SetSurviveRule(const std::string& text)
{
    ParseRule(text, SurviveRule, SurviveRuleLast);
    RebuildRuleTable();
}

void CLifeSimulation::SetBirthRule(const std::string& text)
{
    ParseRule(text, BirthRule, BirthRuleLast);
    RebuildRuleTable();
}

std::string CLifeSimulation::GetSurviveRule() const { return FormatRule(SurviveRule, SurviveRuleLast); }
std::string CLifeSimulation::GetBirthRule() const { return FormatRule(BirthRule, BirthRuleLast); }

std::optional<std::size_t> CLifeSimulation::IndexOnBoard(std::int32_t column, std::int32_t row) const
{
    const std::int64_t index = static_cast<std::int64_t>(column) + static_cast<std::int64_t>(row) * (BoardWidth + 2);
    if (index < 0 || static_cast<std::uint64_t>(index) >= Cells.size())
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

std::uint8_t CLifeSimulation::CellAt(std::int32_t column, std::int32_t row) const
{
    const std::optional<std::size_t> index = IndexOnBoard(column, row);
    return index ? Cells[*index] : std::uint8_t{0};
}

void CLifeSimulation::SetCell(std::int32_t column, std::int32_t row, std::int32_t mode)
{
    const std::optional<std::size_t> index = IndexOnBoard(column, row);
    if (!index)
        return;
    std::uint8_t& cell = Cells[*index];
    if (mode == 1)
        mode = cell != 0 ? 2 : 0;
    if (mode == 0)
        cell = static_cast<std::uint8_t>(1 + platform::Random(4));
    else if (mode == 2)
        cell = 0;
}

// ---------------------------------------------------------------------------
// Board renderer

namespace {

struct Palette {
    platform::TColor Background;
    platform::TColor Cell[5];
    platform::TColor Grid;
};

const Palette& PaletteOf(std::int32_t mode)
{
    using namespace platform;
    static const Palette blackWhite{clWhite, {clWhite, clBlack, clBlack, clBlack, clBlack}, clBlack};
    static const Palette colour{clWhite, {clWhite, clBlue, clGreen, clRed, clYellow}, clBlack};
    static const Palette sprite{clBlack, {clBlack, clYellow, clYellow, clYellow, clYellow}, clBlack};
    switch (mode) {
    case DisplayColour: return colour;
    case DisplaySprite: return sprite;
    default: return blackWhite;
    }
}

} // namespace

void DrawBoard(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width,
               std::int32_t height, std::int32_t mode)
{
    const Palette& palette = PaletteOf(mode);

    canvas.SetBrushColor(palette.Background);
    canvas.SetBrushStyle(platform::BrushStyle::Solid);
    canvas.FillRect(canvas.ClipRect());

    canvas.SetPenWidth(1);
    canvas.SetPenStyle(platform::PenStyle::Solid);
    canvas.SetPenColor(palette.Grid);
    for (std::int32_t k = 0; k <= width; ++k) {
        canvas.MoveTo(8 * k, 0);
        canvas.LineTo(8 * k, 8 * height);
    }
    for (std::int32_t k = 0; k <= height; ++k) {
        canvas.MoveTo(0, 8 * k);
        canvas.LineTo(8 * width, 8 * k);
    }

    // Live cells never overlap, so the order of their fills does not matter:
    // a run of neighbouring cells of one palette colour in a row is one fill.
    // Each fill costs far more than its pixels, so this is what keeps a busy
    // board cheap; so does setting the brush only when its colour changes.
    const std::int32_t stride = width + 2;
    bool brushSet = false;
    platform::TColor brush = 0;
    for (std::int32_t row = 1; row <= height; ++row) {
        const std::uint8_t* line = cells.data() + row * stride;
        std::int32_t column = 1;
        while (column <= width) {
            const std::uint8_t v = line[column];
            if (v == 0) {
                ++column;
                continue;
            }
            const platform::TColor colour = palette.Cell[v <= 4 ? v : 1];
            std::int32_t end = column + 1;
            while (end <= width && line[end] != 0 && palette.Cell[line[end] <= 4 ? line[end] : 1] == colour)
                ++end;
            if (!brushSet || brush != colour) {
                canvas.SetBrushColor(colour);
                brush = colour;
                brushSet = true;
            }
            canvas.FillRect({8 * (column - 1), 8 * (row - 1), 8 * (end - 1), 8 * row});
            column = end;
        }
    }
}
