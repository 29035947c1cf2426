// The engine against a plain, literal implementation of the step: column by
// column, row by row, the eight neighbours in their listed order, each rule
// set searched from its first slot.

#include "Board.h"
#include "LifeSimulation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

class LiteralLife {
public:
    LiteralLife(int width, int height, const std::string& survive, const std::string& birth)
        : width_(width), height_(height), cells_((width + 2) * (height + 2)), next_(cells_.size())
    {
        Parse(survive, survive_);
        Parse(birth, birth_);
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
                    const std::uint8_t v = cells_[Index(column + d[0], row + d[1])];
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

    static std::uint8_t Colour(const std::uint8_t (&tally)[5])
    {
        int best = 1, spare = 1;
        for (int k = 1; k <= 4; ++k) {
            if (tally[k] > tally[best])
                best = k;
            else if (tally[k] == 0)
                spare = k;
        }
        return static_cast<std::uint8_t>(tally[best] == 1 ? spare : best);
    }

    int width_, height_;
    std::vector<std::uint8_t> cells_, next_;
    std::vector<int> survive_, birth_;
};

} // namespace

TEST(CrossCheck, EngineMatchesTheLiteralStepOnRandomSoups)
{
    const struct { const char* survive; const char* birth; } rules[] = {
        {"23", "3"}, {"23", "36"}, {"-", "2"}, {"34678", "3678"}, {"1357", "1357"},
        {"012345678", "3"}, {"8", "08"}, {"", "0"}, {"5678", "35678"}, {"3323", "636"},
    };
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
                    << "rule " << rule.survive << "/" << rule.birth << ", " << width << "x" << height
                    << ", generation " << generation;
                ASSERT_EQ(engine.GetBirths(), literal.births) << "generation " << generation;
                ASSERT_EQ(engine.GetDeaths(), literal.deaths) << "generation " << generation;
                ASSERT_EQ(engine.GetGeneration(), generation);
            }
        }
    }
}
