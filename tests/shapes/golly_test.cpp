// Golly reads the board files we write: bgolly (from Debian's golly package)
// opens a saved board, runs 0 generations and writes the pattern it read,
// which must hold the same live cells. A missing bgolly is a failure, not a
// skip: the test exists to show that Golly takes our files.

#include "BoardFile.h"
#include "PatternFile.h"

#include "Random.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int Side = 64;

class GollyTest : public ::testing::Test, public ScratchFolder {
protected:
    // What bgolly writes of the file: its RLE, read back as a pattern.
    Pattern ReadByGolly(const std::string& name, std::string& header)
    {
        const std::string command = "bgolly -q -q -m 0 -o golly.rle '" + (Dir() / name).string() + "' >golly.log 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream log("golly.log");
        std::stringstream said;
        said << log.rdbuf();
        EXPECT_EQ(status, 0) << "bgolly failed (is the golly package installed?): " << said.str();
        std::ifstream written("golly.rle");
        std::string line;
        while (std::getline(written, line) && line.starts_with("#")) {}
        header = line;
        return ReadRleFile("golly.rle", {Side, Side});
    }
};

// The live cells, in the smallest box that holds them.
Pattern LiveBox(const Pattern& pattern)
{
    Pattern live = TrimPattern(pattern);
    for (std::uint8_t& cell : live.Cells)
        cell = cell == DeadCell ? DeadCell : UncolouredCell;
    live.Rule.clear();
    return live;
}

Pattern BoardPattern(const CLifeSimulation& engine)
{
    Pattern pattern;
    pattern.Width = Side;
    pattern.Height = Side;
    for (int row = 1; row <= Side; ++row)
        for (int column = 1; column <= Side; ++column)
            pattern.Cells.push_back(engine.CellAt(column, row));
    return pattern;
}

TEST_F(GollyTest, GollyReadsTheSameLiveCellsAndRule)
{
    const struct {
        unsigned seed; // 0: every cell live
        const char* birth;
        const char* survive;
        bool wrap;
        const char* rule; // as Golly writes it back
    } cases[] = {
        {1, "3", "23", false, "B3/S23:P64,64"},
        {2, "36", "23", true, "B36/S23:T64,64"},
        {0, "3", "23", false, "B3/S23:P64,64"},
        {3, "1357", "1357", true, "B1357/S1357:T64,64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        CLifeSimulation engine(Side, Side);
        platform::RandSeed(c.seed);
        for (int row = 1; row <= Side; ++row)
            for (int column = 1; column <= Side; ++column)
                if (c.seed == 0 || platform::Random(3) == 0)
                    engine.SetCell(column, row, CellEdit::Live);
        engine.SetBirthRule(c.birth);
        engine.SetSurviveRule(c.survive);
        engine.SetWrapEdges(c.wrap);
        WriteFile("board.rle", BoardFileText(engine));

        std::string header;
        const Pattern golly = ReadByGolly("board.rle", header);
        EXPECT_NE(header.find(std::string("rule = ") + c.rule), std::string::npos) << header;
        const Pattern ours = LiveBox(BoardPattern(engine));
        const Pattern theirs = LiveBox(golly);
        EXPECT_EQ(theirs.Width, ours.Width);
        EXPECT_EQ(theirs.Height, ours.Height);
        EXPECT_TRUE(theirs.Cells == ours.Cells);
    }
}

} // namespace
