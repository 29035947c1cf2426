#include "LifeSimulation.h"

#include "Random.h"
#include "RowStep.h"

#include <algorithm>
#include <cstring>
#include <optional>

// ---------------------------------------------------------------------------
// LSArray_t

LSArray_t::LSArray_t(std::size_t size) : bytes_(size ? std::make_shared<std::uint8_t[]>(size) : nullptr), size_(size) {}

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
    BoardWidth = width;
    BoardHeight = height;
    const auto size = static_cast<std::size_t>(width + 2) * static_cast<std::size_t>(height + 2);
    Cells = LSArray_t(size);
    NextCells = LSArray_t(size);
    if (width >= 1 && width <= 64 && height >= 1)
        rowStep_ = std::make_unique<RowStep>(width, height);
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
    if (!rowStep_ || !rowStep_->Step(Cells.data(), NextCells.data(), births, deaths))
        PlainStep(births, deaths);

    Births = WrappingAdd(Births, births);
    Deaths = WrappingAdd(Deaths, deaths);
    std::swap(Cells, NextCells);
    std::memset(NextCells.data(), 0, NextCells.size());
    Generation = WrappingAdd(Generation, 1);
}

void CLifeSimulation::SetCounters(std::int32_t generation, std::int32_t births, std::int32_t deaths)
{
    Generation = generation;
    Births = births;
    Deaths = deaths;
}

void CLifeSimulation::SetWrapEdges(bool on)
{
    wrapEdges_ = on;
    if (rowStep_)
        rowStep_->SetWrap(on);
}

void CLifeSimulation::PlainStep(std::int32_t& births, std::int32_t& deaths) const
{
    if (wrapEdges_) {
        PlainStepWrapped(births, deaths);
        return;
    }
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

void CLifeSimulation::PlainStepWrapped(std::int32_t& births, std::int32_t& deaths) const
{
    const std::int32_t stride = BoardWidth + 2;
    const std::uint8_t* const from = Cells.data();
    std::uint8_t* const to = NextCells.data();
    // The interior's columns and rows, 1 to width and 1 to height, taken
    // round: the one before the first is the last, the one after the last
    // the first. The border is never read.
    const auto before = [](std::int32_t at, std::int32_t last) { return at == 1 ? last : at - 1; };
    const auto after = [](std::int32_t at, std::int32_t last) { return at == last ? 1 : at + 1; };
    for (std::int32_t row = 1; row <= BoardHeight; ++row) {
        const std::int32_t rows[3] = {before(row, BoardHeight), row, after(row, BoardHeight)};
        for (std::int32_t column = 1; column <= BoardWidth; ++column) {
            const std::int32_t columns[3] = {before(column, BoardWidth), column, after(column, BoardWidth)};
            std::uint8_t tally[5] = {};
            int count = 0;
            for (int dr = 0; dr < 3; ++dr)
                for (int dc = 0; dc < 3; ++dc) {
                    if (dr == 1 && dc == 1)
                        continue;
                    const std::uint8_t v = from[columns[dc] + rows[dr] * stride];
                    if (v >= 1 && v <= 4) {
                        ++count;
                        ++tally[v];
                    }
                }
            const std::int32_t at = column + row * stride;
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
    if (rowStep_)
        rowStep_->SetRules(lives_);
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

void CLifeSimulation::SetCell(std::int32_t column, std::int32_t row, CellEdit mode)
{
    const std::optional<std::size_t> index = IndexOnBoard(column, row);
    if (!index)
        return;
    std::uint8_t& cell = Cells[*index];
    if (mode == CellEdit::Toggle)
        mode = cell != 0 ? CellEdit::Dead : CellEdit::Live;
    if (mode == CellEdit::Live)
        cell = static_cast<std::uint8_t>(1 + platform::Random(4));
    else if (mode == CellEdit::Dead)
        cell = 0;
}
