// The engine against a plain, literal implementation of the step: column by
// column, row by row, the eight neighbours in their listed order, each rule
// set searched from its first slot, and the colour chosen as the rule words
// it rather than as the engine computes it. The literal step also takes the
// board as a torus when asked: every neighbour's column and row counted
// modulo the board's width and height.

#include "Board.h"
#include "LifeSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

class LiteralLife {
public:
    LiteralLife(int width, int height, const std::string& survive, const std::string& birth, bool torus = false)
        : width_(width), height_(height), torus_(torus), cells_((width + 2) * (height + 2)), next_(cells_.size())
    {
        SetRules(survive, birth);
    }

    void SetRules(const std::string& survive, const std::string& birth)
    {
        survive_.clear();
        birth_.clear();
        Parse(survive, survive_);
        Parse(birth, birth_);
    }

    void Reset()
    {
        std::fill(cells_.begin(), cells_.end(), 0);
        births = deaths = 0;
        SetRules("23", "3");
    }

    std::vector<std::uint8_t>& Cells() { return cells_; }
    int births = 0;
    int deaths = 0;

    void Step()
    {
        static constexpr int around[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
        for (int column = 1; column <= width_; ++column) {
            for (int row = 1; row <= height_; ++row) {
                int count = 0;
                std::uint8_t tally[5] = {};
                for (const auto& d : around) {
                    const std::uint8_t v = cells_[Neighbour(column + d[0], row + d[1])];
                    if (v != 0) {
                        ++count;
                        ++tally[v];
                    }
                }
                const bool alive = cells_[Index(column, row)] != 0;
                std::uint8_t value = 0;
                if (alive && Contains(survive_, count))
                    value = Colour(tally);
                if (!alive && Contains(birth_, count)) {
                    value = Colour(tally);
                    ++births;
                }
                if (alive && value == 0)
                    ++deaths;
                next_[Index(column, row)] = value;
            }
        }
        cells_.swap(next_);
        std::fill(next_.begin(), next_.end(), 0);
    }

private:
    int Index(int column, int row) const { return column + row * (width_ + 2); }

    // The cell a neighbour's place names: itself on a bounded board, border
    // included; on a torus the interior cell the place comes to when the
    // column is counted modulo the width and the row modulo the height.
    int Neighbour(int column, int row) const
    {
        if (!torus_)
            return Index(column, row);
        return Index((column - 1 + width_) % width_ + 1, (row - 1 + height_) % height_ + 1);
    }

    static void Parse(const std::string& text, std::vector<int>& set)
    {
        for (std::size_t k = 0; k < text.size() && k < 8; ++k) {
            const int d = text[k] - '0';
            if (d < 0 || d > 8)
                break;
            set.push_back(d);
        }
    }

    static bool Contains(const std::vector<int>& set, int count)
    {
        for (int slot : set)
            if (slot == count)
                return true;
        return false;
    }

    // The colour a cell takes when it lives on or is born, told from the
    // colours of its live neighbours (tally[k] of them have colour k):
    // - when no colour is had by two or more of them, the highest colour
    //   none of them has, or 1 when each of the four is had once;
    // - otherwise the colour most of them have, the lowest of those that
    //   tie; with no live neighbour at all every colour ties, so colour 1.
    static std::uint8_t Colour(const std::uint8_t (&tally)[5])
    {
        const int most = *std::max_element(tally + 1, tally + 5);
        if (most == 1) {
            for (int colour = 4; colour >= 1; --colour)
                if (tally[colour] == 0)
                    return static_cast<std::uint8_t>(colour);
            return 1;
        }
        int colour = 1;
        while (tally[colour] != most)
            ++colour;
        return static_cast<std::uint8_t>(colour);
    }

    int width_, height_;
    bool torus_;
    std::vector<std::uint8_t> cells_, next_;
    std::vector<int> survive_, birth_;
};

} // namespace

TEST(CrossCheck, EngineMatchesTheLiteralStepOnRandomSoups)
{
    // clang-format off
    const struct { const char* survive; const char* birth; } rules[] = {
        {"23", "3"}, {"23", "36"}, {"-", "2"}, {"34678", "3678"}, {"1357", "1357"},
        {"012345678", "3"}, {"8", "08"}, {"", "0"}, {"5678", "35678"}, {"3323", "636"},
        {"01234567", "01234567"}, {"0", "0"}, {"8", "8"}, {"", ""}, {"45678", "0"}, {"1", "12"},
        {"238", "38"}, {"02468", "1357"},
    };
    // clang-format on
    std::mt19937 random(20261215);
    for (const auto& rule : rules) {
        for (int soup = 0; soup < 3; ++soup) {
            const int width = soup == 0 ? 64 : 7 + soup * 13;
            const int height = soup == 0 ? 64 : 5 + soup * 17;
            CLifeSimulation engine(width, height);
            engine.SetSurviveRule(rule.survive);
            engine.SetBirthRule(rule.birth);
            LiteralLife literal(width, height, rule.survive, rule.birth);

            LSArray_t board = engine.GetBoard();
            for (int row = 1; row <= height; ++row)
                for (int column = 1; column <= width; ++column) {
                    const std::uint8_t v = random() % 3 == 0 ? static_cast<std::uint8_t>(1 + random() % 4) : 0;
                    board[static_cast<std::size_t>(engine.CellIndex(column, row))] = v;
                    literal.Cells()[static_cast<std::size_t>(engine.CellIndex(column, row))] = v;
                }

            for (int generation = 1; generation <= 300; ++generation) {
                engine.NextGeneration();
                literal.Step();
                const LSArray_t now = engine.GetBoard();
                ASSERT_TRUE(std::equal(literal.Cells().begin(), literal.Cells().end(), now.data()))
                    << "rule " << rule.survive << "/" << rule.birth << ", " << width << "x" << height << ", generation "
                    << generation;
                ASSERT_EQ(engine.GetBirths(), literal.births) << "generation " << generation;
                ASSERT_EQ(engine.GetDeaths(), literal.deaths) << "generation " << generation;
                ASSERT_EQ(engine.GetGeneration(), generation);
            }
        }
    }
}

namespace {

// Fills the interior of both boards with the same random cells: each live
// with the given chance, in a colour drawn from the palette.
void Soup(CLifeSimulation& engine, LiteralLife& literal, std::mt19937& random, double density,
          const std::vector<std::uint8_t>& palette)
{
    std::bernoulli_distribution live(density);
    LSArray_t board = engine.GetBoard();
    for (int row = 1; row <= engine.GetHeight(); ++row)
        for (int column = 1; column <= engine.GetWidth(); ++column) {
            const auto at = static_cast<std::size_t>(engine.CellIndex(column, row));
            board[at] = live(random) ? palette[random() % palette.size()] : 0;
            literal.Cells()[at] = board[at];
        }
}

// Steps both and stops the test at the first generation they differ in.
void StepBoth(CLifeSimulation& engine, LiteralLife& literal, int generations, const std::string& what)
{
    for (int g = 1; g <= generations; ++g) {
        engine.NextGeneration();
        literal.Step();
        const LSArray_t now = engine.GetBoard();
        ASSERT_TRUE(std::equal(literal.Cells().begin(), literal.Cells().end(), now.data()))
            << what << ", generation " << engine.GetGeneration();
        ASSERT_EQ(engine.GetBirths(), literal.births) << what << ", generation " << engine.GetGeneration();
        ASSERT_EQ(engine.GetDeaths(), literal.deaths) << what << ", generation " << engine.GetGeneration();
    }
}

} // namespace

TEST(CrossCheck, DensitiesAndPalettesReachEveryTally)
{
    // Dense soups of few colours give tallies up to 8 and ties of every kind;
    // sparse ones lone cells. 65 columns take the cell-by-cell path.
    const std::vector<std::vector<std::uint8_t>> palettes = {{3}, {1, 4}, {2, 3}, {1, 2, 3, 4}};
    const struct {
        const char* survive;
        const char* birth;
    } rules[] = {
        {"23", "3"},
        {"01234567", "01234567"},
        {"1357", "02468"},
        {"45678", "5678"},
    };
    std::mt19937 random(7);
    for (const int width : {64, 63, 1, 65})
        for (const double density : {0.1, 0.5, 0.9})
            for (const auto& palette : palettes)
                for (const auto& rule : rules) {
                    const int height = width == 1 ? 30 : 24;
                    CLifeSimulation engine(width, height);
                    engine.SetSurviveRule(rule.survive);
                    engine.SetBirthRule(rule.birth);
                    LiteralLife literal(width, height, rule.survive, rule.birth);
                    Soup(engine, literal, random, density, palette);
                    StepBoth(engine, literal, 40,
                             std::string(rule.survive) + "/" + rule.birth + ", width " + std::to_string(width) +
                                 ", density " + std::to_string(density) + ", " + std::to_string(palette.size()) +
                                 " colours");
                    if (HasFatalFailure())
                        return;
                }
}

TEST(CrossCheck, EditsBetweenStepsOfASettledBoardAreSeen)
{
    // A soup settles within a few hundred generations, after which most rows
    // repeat earlier ones; every edit in between must still count, whichever
    // way it reaches the board.
    const struct {
        const char* name;
        std::function<void(CLifeSimulation&, LiteralLife&)> edit;
    } edits[] = {
        {"toggle cells",
         [](CLifeSimulation& engine, LiteralLife& literal) {
             for (const auto& [column, row] : {std::pair{10, 10}, {11, 10}, {12, 10}, {40, 33}, {64, 64}}) {
                 engine.SetCell(column, row, CellEdit::Toggle);
                 const auto at = static_cast<std::size_t>(engine.CellIndex(column, row));
                 literal.Cells()[at] = engine.CellAt(column, row);
             }
         }},
        {"recolour every live cell",
         [](CLifeSimulation& engine, LiteralLife& literal) {
             LSArray_t board = engine.GetBoard();
             for (std::size_t i = 0; i < board.size(); ++i)
                 if (board[i] != 0)
                     literal.Cells()[i] = board[i] = static_cast<std::uint8_t>(board[i] % 4 + 1);
         }},
        {"live border cells",
         [](CLifeSimulation& engine, LiteralLife& literal) {
             LSArray_t board = engine.GetBoard();
             for (const auto& [column, row] : {std::pair{0, 20}, {65, 31}, {30, 0}, {44, 65}, {0, 0}}) {
                 const auto at = static_cast<std::size_t>(engine.CellIndex(column, row));
                 literal.Cells()[at] = board[at] = 2;
             }
         }},
        {"new rules",
         [](CLifeSimulation& engine, LiteralLife& literal) {
             engine.SetSurviveRule("1357");
             engine.SetBirthRule("1357");
             literal.SetRules("1357", "1357");
         }},
        {"the same rules given again",
         [](CLifeSimulation& engine, LiteralLife& literal) {
             engine.SetSurviveRule("23");
             literal.SetRules("23", "3");
         }},
        {"reset and a new soup",
         [](CLifeSimulation& engine, LiteralLife& literal) {
             engine.Reset();
             literal.Reset();
             std::mt19937 random(99);
             Soup(engine, literal, random, 0.33, {1, 2, 3, 4});
         }},
    };
    for (const auto& e : edits) {
        CLifeSimulation engine(64, 64);
        LiteralLife literal(64, 64, "23", "3");
        std::mt19937 random(2024);
        Soup(engine, literal, random, 0.33, {1, 2, 3, 4});
        StepBoth(engine, literal, 700, std::string("settling before: ") + e.name);
        for (int round = 0; round < 3 && !HasFatalFailure(); ++round) {
            e.edit(engine, literal);
            StepBoth(engine, literal, round == 2 ? 60 : 1 + 13 * round, e.name);
        }
        if (HasFatalFailure())
            return;
    }
}

TEST(CrossCheck, WrappedEdgesMatchTheLiteralTorus)
{
    // Both steps, the rows of 64-bit words (up to 64 columns) and the cell by
    // cell one (65), against the torus, on random soups and rules; 300
    // generations of a full board reach the settled rows the row history
    // copies, and the widths 1 and 2 and a single row wrap onto themselves.
    const struct {
        const char* survive;
        const char* birth;
    } rules[] = {
        {"23", "3"}, {"23", "36"}, {"34678", "3678"}, {"1357", "1357"}, {"", "0"}, {"5678", "35678"}, {"02468", "1357"},
    };
    const struct {
        int width, height, generations;
    } boards[] = {{64, 64, 300}, {63, 17, 60}, {65, 20, 60}, {1, 9, 30}, {2, 5, 30}, {33, 1, 30}};
    std::mt19937 random(20261216);
    for (const auto& rule : rules)
        for (const auto& size : boards)
            for (const double density : {0.2, 0.6}) {
                CLifeSimulation engine(size.width, size.height);
                engine.SetSurviveRule(rule.survive);
                engine.SetBirthRule(rule.birth);
                engine.SetWrapEdges(true);
                LiteralLife literal(size.width, size.height, rule.survive, rule.birth, true);
                Soup(engine, literal, random, density, {1, 2, 3, 4});
                StepBoth(engine, literal, size.generations,
                         std::string("torus ") + rule.survive + "/" + rule.birth + ", " + std::to_string(size.width) +
                             "x" + std::to_string(size.height) + ", density " + std::to_string(density));
                if (HasFatalFailure())
                    return;
            }
}

TEST(CrossCheck, SwitchingTheEdgesBetweenStepsTakesEffectAtOnce)
{
    // A settled board's rows are copied from earlier generations; a switch of
    // the edges must not let a row made on the other kind of edges through.
    std::mt19937 random(99);
    CLifeSimulation engine(64, 64);
    LiteralLife bounded(64, 64, "23", "3");
    Soup(engine, bounded, random, 0.35, {1, 2, 3, 4});
    StepBoth(engine, bounded, 400, "bounded, settling");
    for (int round = 0; round < 4; ++round) {
        const bool torus = round % 2 == 0;
        engine.SetWrapEdges(torus);
        LiteralLife literal(64, 64, "23", "3", torus);
        literal.Cells().assign(engine.GetBoard().data(), engine.GetBoard().data() + engine.GetBoard().size());
        literal.births = engine.GetBirths();
        literal.deaths = engine.GetDeaths();
        StepBoth(engine, literal, 60, torus ? "switched to a torus" : "switched back to bounded");
        if (HasFatalFailure())
            return;
    }
}
