#include "LifeSimulation.h"

#include "Canvas.h"
#include "Random.h"

#include <algorithm>
#include <array>
#include <cstring>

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
// Colour choice

namespace {

// The live neighbours of a cell are tallied per colour in four 4-bit fields
// (a tally is at most 8): colour v adds TallyOf[v]. A dead cell adds nothing,
// and so does any byte outside 0 to 4, which a board never holds; the table
// covers every byte value so that no read can leave it.
constexpr std::array<std::uint16_t, 256> TallyOf = [] {
    std::array<std::uint16_t, 256> table{};
    table[1] = 0x0001;
    table[2] = 0x0010;
    table[3] = 0x0100;
    table[4] = 0x1000;
    return table;
}();

constexpr int TallyField(unsigned tallies, int colour) { return (tallies >> (4 * (colour - 1))) & 0xF; }

// The colour of a cell that lives on or is born, from its neighbours'
// tallies: the colour most of them have (the lowest of a tie), unless no
// colour occurs twice; then the highest colour that none of them has, or 1
// when all four occur once.
constexpr std::uint8_t ChooseColour(unsigned tallies)
{
    int best = 1;
    int spare = 1;
    for (int k = 1; k <= 4; ++k) {
        if (TallyField(tallies, k) > TallyField(tallies, best))
            best = k;
        else if (TallyField(tallies, k) == 0)
            spare = k;
    }
    return static_cast<std::uint8_t>(TallyField(tallies, best) == 1 ? spare : best);
}

// For every combination of tallies: the colour choice in the low nibble and
// the number of live neighbours in the high one.
struct NeighbourTable {
    std::array<std::uint8_t, 0x10000> entry{};
    constexpr NeighbourTable()
    {
        for (unsigned t = 0; t < 0x10000; ++t) {
            const int count = TallyField(t, 1) + TallyField(t, 2) + TallyField(t, 3) + TallyField(t, 4);
            entry[t] = static_cast<std::uint8_t>(ChooseColour(t) | (count <= 8 ? count << 4 : 0));
        }
    }
};

// Built at start-up: 65536 entries are more than clang evaluates at compile time.
const NeighbourTable Neighbours;

} // namespace

// ---------------------------------------------------------------------------
// CLifeSimulation

CLifeSimulation::CLifeSimulation(std::int32_t width, std::int32_t height)
{
    platform::Randomize();
    BoardWidth = width;
    BoardHeight = height;
    const auto size = static_cast<std::size_t>(width + 2) * static_cast<std::size_t>(height + 2);
    Cells = LSArray_t(size);
    NextCells = LSArray_t(size);
    Reset();
}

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
    const std::int32_t stride = BoardWidth + 2;
    const std::uint8_t* const from = Cells.data();
    std::uint8_t* const to = NextCells.data();
    std::int32_t births = 0;
    std::int32_t deaths = 0;

    // Every cell of the new generation follows from the old one alone, so the
    // order does not matter: walk the interior row by row, in memory order.
    for (std::int32_t row = 1; row <= BoardHeight; ++row) {
        const std::uint8_t* above = from + (row - 1) * stride;
        const std::uint8_t* here = from + row * stride;
        const std::uint8_t* below = from + (row + 1) * stride;
        std::uint8_t* out = to + row * stride;
        for (std::int32_t column = 1; column <= BoardWidth; ++column) {
            const unsigned tallies = TallyOf[above[column - 1]] + TallyOf[above[column]]
                                     + TallyOf[above[column + 1]] + TallyOf[here[column - 1]]
                                     + TallyOf[here[column + 1]] + TallyOf[below[column - 1]]
                                     + TallyOf[below[column]] + TallyOf[below[column + 1]];
            const std::uint8_t entry = Neighbours.entry[tallies];
            const bool alive = here[column] != 0;
            const bool lives = Lives[alive][entry >> 4];
            out[column] = lives ? (entry & 0x0F) : 0;
            births += !alive & lives;
            deaths += alive & !lives;
        }
    }

    Births += births;
    Deaths += deaths;
    std::swap(Cells, NextCells);
    std::memset(NextCells.data(), 0, NextCells.size());
    ++Generation;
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
    std::int32_t* const birthEnd = BirthRule + (BirthRuleLast + 1);
    std::int32_t* const surviveEnd = SurviveRule + (SurviveRuleLast + 1);
    for (int count = 0; count <= 8; ++count) {
        Lives[0][count] = std::find(BirthRule, birthEnd, count) != birthEnd;
        Lives[1][count] = std::find(SurviveRule, surviveEnd, count) != surviveEnd;
    }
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

void CLifeSimulation::SetCell(std::int32_t column, std::int32_t row, std::int32_t mode)
{
    const std::int64_t index = static_cast<std::int64_t>(column) + static_cast<std::int64_t>(row) * (BoardWidth + 2);
    if (index < 0 || static_cast<std::uint64_t>(index) >= Cells.size())
        return;
    std::uint8_t& cell = Cells[static_cast<std::size_t>(index)];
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
    platform::TColor background;
    platform::TColor cell[5];
    platform::TColor grid;
};

const Palette& PaletteOf(std::int32_t mode)
{
    using namespace platform;
    static const Palette blackWhite{clWhite, {clWhite, clBlack, clBlack, clBlack, clBlack}, clBlack};
    static const Palette colour{clWhite, {clWhite, clBlue, clGreen, clRed, clYellow}, clBlack};
    static const Palette sprite{clBlack, {clBlack, clYellow, clYellow, clYellow, clYellow}, clBlack};
    switch (mode) {
    case dmColour: return colour;
    case dmSprite: return sprite;
    default: return blackWhite;
    }
}

} // namespace

void DrawBoard(platform::Canvas& canvas, const LSArray_t& cells, std::int32_t width,
               std::int32_t height, std::int32_t mode)
{
    const Palette& palette = PaletteOf(mode);

    canvas.SetBrushColor(palette.background);
    canvas.SetBrushStyle(platform::BrushStyle::Solid);
    canvas.FillRect(canvas.ClipRect());

    canvas.SetPenWidth(1);
    canvas.SetPenStyle(platform::PenStyle::Solid);
    canvas.SetPenColor(palette.grid);
    for (std::int32_t k = 0; k <= width; ++k) {
        canvas.MoveTo(8 * k, 0);
        canvas.LineTo(8 * k, 8 * height);
    }
    for (std::int32_t k = 0; k <= height; ++k) {
        canvas.MoveTo(0, 8 * k);
        canvas.LineTo(8 * width, 8 * k);
    }

    const std::int32_t stride = width + 2;
    for (std::int32_t row = 1; row <= height; ++row) {
        const std::uint8_t* line = cells.data() + row * stride;
        for (std::int32_t column = 1; column <= width; ++column) {
            const std::uint8_t v = line[column];
            if (v == 0)
                continue;
            canvas.SetBrushColor(palette.cell[v <= 4 ? v : 1]);
            canvas.FillRect({8 * (column - 1), 8 * (row - 1), 8 * column, 8 * row});
        }
    }
}
