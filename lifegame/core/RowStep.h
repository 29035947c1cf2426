#pragma once
// The fast generation step for boards up to 64 columns wide: whole rows at a
// time in 64-bit words, and rows that repeat an earlier generation copied
// instead of computed. CLifeSimulation steps with it; boards it cannot hold
// take the engine's plain step.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bitsliced {

// A row of up to 64 cells, as four 64-bit words, one per colour: bit j of
// Colour[k] is set when the cell in column j + 1 is live with colour k + 1.
using Word = std::uint64_t;
constexpr Word AllColumns = ~Word{0};

struct Row {
    Word Colour[4] = {};
    Word Live() const { return Colour[0] | Colour[1] | Colour[2] | Colour[3]; }
    bool operator==(const Row&) const = default;
};

// The rule sets as sets of counts, split by whom a count lets live.
struct RuleMasks {
    unsigned Either = 0;      // survival and birth
    unsigned SurviveOnly = 0; // survival only
    unsigned BirthOnly = 0;   // birth only
};

} // namespace bitsliced

// A settled board mostly repeats itself: still lifes every generation,
// blinkers every second one, and the colours of some still lifes every third
// or sixth. The step keeps the last Period generations it made,
// and a row whose three source rows equal those of Period generations ago
// turns out as it did then, with the same births and deaths: it is copied
// from there instead of being computed.
//
// The board's owners write into it between steps (cell toggles, stamps, a
// reset), so each step first checks that the board is still the one the last
// step made; if not, it starts its recent generations afresh from the board as it is.

class RowStep {
public:
    // 12 covers the periods 1, 2, 3, 4 and 6, which nearly every settled
    // region of a soup has.
    static constexpr int Period = 12;

    RowStep(std::int32_t width, std::int32_t height);

    void SetRules(const bool (&lives)[2][9]);
    // Whether the board wraps round (a torus) or ends in its dead border.
    void SetWrap(bool on);

    // Writes the next generation of the board `from` into `to`, which is all
    // zero. False, with `to` untouched, for a board that rows cannot hold:
    // a live border cell or a value other than 0 to 4; the caller then steps
    // cell by cell.
    bool Step(const std::uint8_t* from, std::uint8_t* to, std::int32_t& births, std::int32_t& deaths);

private:
    // A generation made by the step, in both forms, with its births and
    // deaths row by row and in all. Rows 0 and height + 1 of Rows are the
    // rows above the first and below the last: empty, or on a wrapped board
    // copies of the last and the first row, set before each step from it.
    struct Generation {
        std::vector<std::uint8_t> Cells;
        std::vector<bitsliced::Row> Rows;
        std::vector<std::uint8_t> Births;
        std::vector<std::uint8_t> Deaths;
        std::int32_t TotalBirths = 0;
        std::int32_t TotalDeaths = 0;
    };

    bool Fits(const std::uint8_t* board) const;
    void SetEdgeRows(Generation& generation) const;
    void Load(const std::uint8_t* board, Generation& into) const;
    void MakeRow(int row, const Generation& from, Generation& into);

    std::int32_t width_;
    std::int32_t height_;
    std::size_t stride_;
    std::size_t size_;
    bitsliced::Word columns_;
    bitsliced::RuleMasks rules_;
    bool wrap_ = false;
    std::array<Generation, Period> made_;
    // Slot of the latest generation made; -1 when none is kept.
    int latest_ = -1;
    // Steps in a row, up to Period + 1, that started from the generation the
    // step before had made, under the same rules.
    int cleanSteps_ = 0;
    // Per row: whether the latest generation's row equals the one Period
    // generations earlier; and the same for the generation being made.
    std::vector<char> repeats_;
    std::vector<char> nextRepeats_;
};
