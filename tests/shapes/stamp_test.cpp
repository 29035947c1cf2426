#include "ShapeLoader.h"
#include "ShapePreview.h"

#include "ShapeHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace {

constexpr int Size = 64;

std::size_t BoardIndex(int column, int row) { return static_cast<std::size_t>(column + row * (Size + 2)); }

// Every live cell of a 64 x 64 board, border included, with its colour.
std::map<std::pair<int, int>, int> BoardCells(const LSArray_t& board)
{
    std::map<std::pair<int, int>, int> live;
    for (int row = 0; row <= Size + 1; ++row)
        for (int column = 0; column <= Size + 1; ++column)
            if (int value = board[BoardIndex(column, row)])
                live[{column, row}] = value;
    return live;
}

CellSet LiveSet(const LSArray_t& board)
{
    CellSet set;
    for (const auto& [cell, colour] : BoardCells(board))
        set.insert(cell);
    return set;
}

class StampTest : public ShapesFolderTest {
protected:
    void Load(const std::string& bytes)
    {
        WriteFile("shapes/test.shp", bytes);
        LoadPattern(preview_, "shapes/test.shp");
    }

    void LoadGlider() { Load("3 3\n.*.\n..*\n***\n"); }

    void LoadFull(int size)
    {
        std::string file = std::to_string(size) + " " + std::to_string(size) + "\n";
        for (int row = 0; row < size; ++row)
            file += std::string(static_cast<std::size_t>(size), '*') + "\n";
        Load(file);
    }

    void Stamp(int column, int row) { StampPreview(preview_, board_, Size, Size, column, row); }

    ShapePreview preview_;
    LSArray_t board_{(Size + 2) * (Size + 2)};
};

TEST_F(StampTest, GliderAroundTheClickedCellWithThePreviewColours)
{
    LoadGlider();
    Stamp(30, 30);

    const auto live = BoardCells(board_);
    EXPECT_EQ(LiveSet(board_), (CellSet{{31, 30}, {32, 31}, {30, 32}, {31, 32}, {32, 32}}));
    // Shape cell (k, r) lies at preview (23 + k, 23 + r) and lands on board (30 + k, 30 + r).
    for (const auto& [cell, colour] : live)
        EXPECT_EQ(colour, PreviewAt(preview_, cell.first - 7, cell.second - 7));

    Stamp(30, 30);
    EXPECT_EQ(BoardCells(board_), live); // the same values written again
}

TEST_F(StampTest, EdgesMoveTheShapeInOrCutIt)
{
    const struct {
        const char* name;
        const char* shape;
        int column;
        int row;
        CellSet cells;
    } cases[] = {
        // Top left: the glider is moved in and keeps its first two columns and rows.
        {"glider at 0,0", "3 3\n.*.\n..*\n***\n", 0, 0, {{2, 1}}},
        // Bottom right: it stays in place and is cut after the last interior cell.
        {"glider at 63,63", "3 3\n.*.\n..*\n***\n", 63, 63, {{64, 63}}},
        // Even width: the clicked cell takes the cell right of the middle.
        {"two cells at 10,5", "2 1\n**\n", 10, 5, {{10, 6}, {11, 6}}},
        {"even shape at 40,20", "4 2\n*..*\n.**.\n", 40, 20, {{39, 20}, {42, 20}, {40, 21}, {41, 21}}},
    };
    for (const auto& c : cases) {
        board_ = LSArray_t((Size + 2) * (Size + 2));
        Load(c.shape);
        Stamp(c.column, c.row);
        EXPECT_EQ(LiveSet(board_), c.cells) << c.name;
    }
}

TEST_F(StampTest, OnlyAddsLifeAndRecoloursUnderLiveShapeCells)
{
    LoadGlider();
    const int gliderColour = PreviewAt(preview_, 24, 23); // shape cell (1, 0)
    const int otherColour = gliderColour % 4 + 1;
    board_[BoardIndex(31, 31)] = 3;           // under the glider's dead middle
    board_[BoardIndex(31, 30)] = otherColour; // under its live top cell
    board_[BoardIndex(5, 5)] = 2;             // far away

    Stamp(30, 30);

    EXPECT_EQ(board_[BoardIndex(31, 31)], 3);
    EXPECT_EQ(board_[BoardIndex(31, 30)], gliderColour);
    EXPECT_EQ(board_[BoardIndex(5, 5)], 2);
    EXPECT_EQ(LiveSet(board_).size(), 7u);
}

TEST_F(StampTest, FullShapeAtTheCornerCoversTwentyFiveCells)
{
    LoadFull(48);
    Stamp(0, 0);

    CellSet expected;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 25; ++column)
            expected.insert({column, row});
    EXPECT_EQ(LiveSet(board_), expected);
}

TEST_F(StampTest, NothingOutsideTheInteriorIsWritten)
{
    for (int size : {48, 50, 51}) {
        LoadFull(size);
        for (int column : {-1000, -1, 0, 1, 31, 62, 63, 64, 1000})
            for (int row : {-1000, -1, 0, 31, 63, 64, 1000})
                Stamp(column, row);
    }
    for (const auto& [cell, colour] : BoardCells(board_)) {
        EXPECT_GE(cell.first, 1);
        EXPECT_LE(cell.first, Size);
        EXPECT_GE(cell.second, 1);
        EXPECT_LE(cell.second, Size);
    }
}

TEST_F(StampTest, ExtremeNumbersNeitherOverflowNorReachOutside)
{
    LoadFull(3);
    // Numbers a caller could hand over by mistake.
    const int extremes[] = {INT_MIN, -1, INT_MAX};
    for (int shapeSize : extremes) {
        ShapePreview odd = preview_;
        odd.ShapeWidth = odd.ShapeHeight = shapeSize;
        for (int column : extremes)
            for (int row : extremes)
                StampPreview(odd, board_, Size, Size, column, row);
    }
    for (const auto& [cell, colour] : BoardCells(board_))
        EXPECT_TRUE(cell.first >= 1 && cell.first <= Size && cell.second >= 1 && cell.second <= Size);
}

TEST_F(StampTest, EmptyPreviewOrEmptyBoardDoesNothing)
{
    ShapePreview neverLoaded; // no preview storage at all
    neverLoaded.ShapeWidth = neverLoaded.ShapeHeight = 3;
    Stamp(30, 30);
    StampPreview(neverLoaded, board_, Size, Size, 30, 30);
    EXPECT_TRUE(LiveSet(board_).empty());

    LoadGlider();
    StampPreview(preview_, LSArray_t{}, Size, Size, 30, 30);
}

TEST_F(StampTest, WritesThroughTheEnginesBoardWithoutTouchingCounters)
{
    CLifeSimulation engine(Size, Size);
    engine.SetCell(10, 10, CellEdit::Live);
    engine.SetCell(11, 10, CellEdit::Live);
    engine.SetCell(12, 10, CellEdit::Live);
    engine.NextGeneration(); // a blinker: births and deaths become non-zero
    const int generation = engine.GetGeneration();
    const int births = engine.GetBirths();
    const int deaths = engine.GetDeaths();

    LoadGlider();
    StampPreview(preview_, engine.GetBoard(), engine.GetWidth(), engine.GetHeight(), 30, 30);

    for (auto [column, row] : CellSet{{31, 30}, {32, 31}, {30, 32}, {31, 32}, {32, 32}})
        EXPECT_NE(engine.CellAt(column, row), 0);
    EXPECT_EQ(engine.GetGeneration(), generation);
    EXPECT_EQ(engine.GetBirths(), births);
    EXPECT_EQ(engine.GetDeaths(), deaths);
}

} // namespace
