// Board files: what Save writes read back to the identical board, patterns
// from elsewhere opened centred with random colours, the rules of an RLE
// header, and the files a board refuses; placing a pattern.

#include "BoardFile.h"
#include "Pattern.h"
#include "PatternFile.h"

#include "Errors.h"
#include "Random.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int Side = 64;

// Every interior cell of the engine, row by row.
std::vector<int> CellsOf(const CLifeSimulation& engine)
{
    std::vector<int> cells;
    for (int row = 1; row <= Side; ++row)
        for (int column = 1; column <= Side; ++column)
            cells.push_back(engine.CellAt(column, row));
    return cells;
}

// A board with every colour, dead cells between, live cells on all four
// edges and in the corners.
void FillSoup(CLifeSimulation& engine, unsigned seed)
{
    platform::RandSeed(seed);
    for (int row = 1; row <= Side; ++row)
        for (int column = 1; column <= Side; ++column) {
            const int pick = platform::Random(7);
            const bool edge = row == 1 || row == Side || column == 1 || column == Side;
            if (pick < 4 || (edge && pick < 6))
                engine.GetBoard()[static_cast<std::size_t>(engine.CellIndex(column, row))] =
                    static_cast<std::uint8_t>(1 + (pick + row + column) % 4);
        }
}

class BoardFileTest : public ::testing::Test, public ScratchFolder {
protected:
    OpenedBoard Open(const std::string& name, const std::string& bytes)
    {
        WriteFile(name, bytes);
        return ReadBoardFile(name, Side, Side);
    }

    // Opens a file that must be refused, and gives back the message.
    std::string OpenFailing(const std::string& name, const std::string& bytes)
    {
        try {
            Open(name, bytes);
        } catch (const platform::Error& e) {
            return e.what();
        }
        ADD_FAILURE() << "no error for " << testing::PrintToString(bytes);
        return {};
    }
};

TEST_F(BoardFileTest, SavedBoardOpensIdentical)
{
    const struct {
        const char* birth;
        const char* survive;
        bool wrap;
        const char* rule;
    } cases[] = {
        {"3", "23", false, "rule = B3/S23:P64,64"},
        {"36", "23", true, "rule = B36/S23:T64,64"},
        {"", "", false, "rule = B/S:P64,64"},
        {"0", "81", true, "rule = B0/S81:T64,64"}, // the digits as the engine holds them
    };
    unsigned seed = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        CLifeSimulation saved(Side, Side);
        FillSoup(saved, seed++);
        saved.SetBirthRule(c.birth);
        saved.SetSurviveRule(c.survive);
        saved.SetWrapEdges(c.wrap);
        const std::string text = BoardFileText(saved);
        EXPECT_NE(text.find("x = 64, y = 64, " + std::string(c.rule) + "\n"), std::string::npos) << text;

        // Opened into an engine with other rules, other edges, other cells
        // and counters that ran.
        CLifeSimulation opened(Side, Side);
        FillSoup(opened, 99);
        opened.SetWrapEdges(!c.wrap);
        opened.NextGeneration();
        WriteFile("board.rle", text);
        SetBoard(opened, ReadBoardFile("board.rle", Side, Side));

        EXPECT_EQ(CellsOf(opened), CellsOf(saved));
        EXPECT_EQ(opened.GetBirthRule(), c.birth);
        EXPECT_EQ(opened.GetSurviveRule(), c.survive);
        EXPECT_EQ(opened.WrapEdges(), c.wrap);
        EXPECT_EQ(opened.GetGeneration(), 0);
        EXPECT_EQ(opened.GetBirths(), 0);
        EXPECT_EQ(opened.GetDeaths(), 0);
    }
}

TEST_F(BoardFileTest, SparseEmptyAndFullBoardsOpenIdentical)
{
    // Which cells live: none, all, or a few away from the first and last
    // rows and columns, with empty rows before, between and after them.
    const auto none = [](int, int) { return false; };
    const auto all = [](int, int) { return true; };
    const auto few = [](int column, int row) { return (row == 5 || row == 40) && (column == 7 || column == 50); };
    const std::function<bool(int, int)> fills[] = {none, all, few};
    for (std::size_t k = 0; k < std::size(fills); ++k) {
        CLifeSimulation saved(Side, Side);
        for (int row = 1; row <= Side; ++row)
            for (int column = 1; column <= Side; ++column)
                if (fills[k](column, row))
                    saved.SetCell(column, row, CellEdit::Live);
        WriteFile("board.rle", BoardFileText(saved));
        CLifeSimulation opened(Side, Side);
        FillSoup(opened, 5);
        SetBoard(opened, ReadBoardFile("board.rle", Side, Side));
        EXPECT_EQ(CellsOf(opened), CellsOf(saved)) << k;
    }
}

TEST_F(BoardFileTest, SavedLinesAreShortAndColoursFollowTheCells)
{
    CLifeSimulation saved(Side, Side);
    FillSoup(saved, 3);
    const std::string text = BoardFileText(saved);
    std::size_t begin = 0;
    std::string colours;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        ASSERT_NE(end, std::string::npos) << "the last line ends with a line break";
        const std::string line = text.substr(begin, end - begin);
        EXPECT_LE(line.size(), 76u) << line;
        if (line.starts_with("#C colours: ")) {
            colours += line.substr(12);
        } else if (!line.starts_with("#") && !line.starts_with("x =")) {
            EXPECT_LE(line.size(), 70u) << line;
        }
        begin = end + 1;
    }
    std::string expected;
    for (int cell : CellsOf(saved))
        if (cell != 0)
            expected += static_cast<char>('0' + cell);
    EXPECT_EQ(colours, expected);
}

// The live cells of an engine, as (column, row).
std::set<std::pair<int, int>> LiveCells(const CLifeSimulation& engine)
{
    std::set<std::pair<int, int>> live;
    for (int row = 1; row <= Side; ++row)
        for (int column = 1; column <= Side; ++column)
            if (engine.CellAt(column, row) != 0)
                live.insert({column, row});
    return live;
}

TEST_F(BoardFileTest, PatternsFromElsewhereOpenCentredWithRandomColours)
{
    using Cells = std::set<std::pair<int, int>>;
    // The glider centred on a 64 x 64 board starts at column and row 31.
    const Cells glider{{32, 31}, {33, 32}, {31, 33}, {32, 33}, {33, 33}};
    const struct {
        const char* name;
        std::string bytes;
        Cells live;
        const char* birth; // the rules after opening; the engine's own when the file gives none
        const char* survive;
    } cases[] = {
        {"g.rle", "#N Glider\nx = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n", glider, "36", "23"},
        {"g.rle", "x = 3, y = 3, rule = 23/36\nbo$2bo$3o!\n", glider, "36", "23"}, // survival/birth
        {"g.rle", "x = 3, y = 3, rule = s2/b3\nbo$2bo$3o!\n", glider, "3", "2"},
        {"g.rle", "x = 3, y = 3\nbo$2bo$3o!\n", glider, "4", "5"},
        {"g.cells", "!Name: Glider\n.O.\n..O\nOOO\n", glider, "4", "5"},
        {"g.txt", ".O.\n..O\nOOO\n", glider, "4", "5"},
        {"glider", "#C no name to tell\nx = 3, y = 3\nbo$2bo$3o!\n", glider, "4", "5"},
        {"glider.pattern", ".O.\n..O\nOOO\n", glider, "4", "5"},
        // The full width fits exactly.
        {"line.rle", "x = 64, y = 1\n64o!\n", {}, "4", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        CLifeSimulation engine(Side, Side);
        FillSoup(engine, 8);
        engine.SetBirthRule("4");
        engine.SetSurviveRule("5");
        SetBoard(engine, Open(c.name, c.bytes));
        const Cells live = LiveCells(engine);
        if (c.live.empty())
            EXPECT_EQ(live.size(), 64u);
        else
            EXPECT_EQ(live, c.live);
        std::set<int> colours;
        for (auto [column, row] : live)
            colours.insert(engine.CellAt(column, row));
        EXPECT_GE(*colours.begin(), 1);
        EXPECT_LE(*colours.rbegin(), 4);
        EXPECT_EQ(engine.GetBirthRule(), c.birth);
        EXPECT_EQ(engine.GetSurviveRule(), c.survive);
    }
}

TEST_F(BoardFileTest, ColoursThatDoNotMatchTheCellsAreDrawnAtRandom)
{
    // Two colours for three cells, and a colour 5: neither is taken.
    for (const char* colours : {"#C colours: 12\n", "#C colours: 125\n"}) {
        CLifeSimulation engine(Side, Side);
        SetBoard(engine, Open("c.rle", std::string(colours) + "x = 3, y = 1\n3o!\n"));
        EXPECT_EQ(LiveCells(engine).size(), 3u);
        for (int column = 31; column <= 33; ++column) {
            EXPECT_GE(engine.CellAt(column, 32), 1) << colours;
            EXPECT_LE(engine.CellAt(column, 32), 4) << colours;
        }
    }
    CLifeSimulation engine(Side, Side);
    SetBoard(engine, Open("c.rle", "#C colours: 4\n#C colours: 32\nx = 3, y = 1\n3o!\n"));
    EXPECT_EQ(engine.CellAt(31, 32), 4);
    EXPECT_EQ(engine.CellAt(32, 32), 3);
    EXPECT_EQ(engine.CellAt(33, 32), 2);
}

TEST_F(BoardFileTest, RefusedFilesNameTheFileAndTheReason)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"wide.rle", "x = 65, y = 1\n65o!\n", "wzór ma 65 × 1 komórek, a plansza tylko 64 × 64"},
        {"tall.rle", "x = 1, y = 1000000\no!\n", "wzór ma 1 × 1000000 komórek"},
        {"wide.cells", std::string(70, 'O') + "\n", "wzór jest większy niż plansza 64 × 64"},
        {"broken.rle", "x = 3, y = 3\nbo$2bo$3o", "przed znakiem „!”"},
        {"broken.rle", "x = 3, y = 3\nbo$2bq$3o!", "wiersz 2: nieoczekiwany znak „q”"},
        {"broken.cells", ".O.\n..*\n", "wiersz 2: nieoczekiwany znak „*”"},
        {"rule.rle", "x = 3, y = 1, rule = B3c/S23\n3o!\n", "nieznana reguła „B3c/S23”"},
        {"rule.rle", "x = 3, y = 1, rule = Life\n3o!\n", "nieznana reguła „Life”"},
        {"rule.rle", "x = 3, y = 1, rule = B012345678/S\n3o!\n", "nieznana reguła"},
        {"rule.rle", "x = 3, y = 1, rule = B3/S23:P64,x\n3o!\n", "nieznana reguła"},
    };
    for (const auto& c : cases) {
        const std::string message = OpenFailing(c.name, c.bytes);
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find((Dir() / c.name).string()), std::string::npos) << message;
    }
    try {
        ReadBoardFile("missing.rle", Side, Side);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const platform::FileOpenError& e) {
        EXPECT_NE(std::string(e.what()).find((Dir() / "missing.rle").string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Nie ma takiego pliku"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ReadBoardFile(Dir().string(), Side, Side), platform::FileOpenError);
}

TEST(PatternText, TellsRleFromPlaintextAndNamesWhatIsWrong)
{
    const PatternArea frame{Side, Side};
    const Pattern rle = ReadPatternText("#N g\n\nx = 2, y = 1\n2o!", "Schowek", frame);
    EXPECT_EQ(rle.Width, 2);
    EXPECT_EQ(rle.Cells, (std::vector<std::uint8_t>{UncolouredCell, UncolouredCell}));
    const Pattern plain = ReadPatternText("!x\nO.\n.O\n", "Schowek", frame);
    EXPECT_EQ(plain.Width, 2);
    EXPECT_EQ(plain.Height, 2);
    try {
        ReadPatternText("Hello", "Schowek nie zawiera wzoru", frame);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "Schowek nie zawiera wzoru: wiersz 1: nieoczekiwany znak „H” w kolumnie 1 (wiersz "
                               "wzoru składa się z „.” i „O”).");
    }
}

TEST(PlacePattern, CentresCutsAndColoursRowByRow)
{
    Pattern pattern;
    pattern.Width = 3;
    pattern.Height = 2;
    pattern.Cells = {UncolouredCell, DeadCell, 2, DeadCell, UncolouredCell, DeadCell};
    LSArray_t board(7 * 7);
    board[8] = 4; // cleared by the placement
    const PatternPlace place = PlacePattern(pattern, board, 5, 5);
    EXPECT_EQ(place.Left, 2);
    EXPECT_EQ(place.Top, 2);
    EXPECT_EQ(board[8], 0);
    EXPECT_GE(board[2 + 2 * 7], 1);
    EXPECT_EQ(board[4 + 2 * 7], 2);
    EXPECT_GE(board[3 + 3 * 7], 1);
    int live = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
        live += board[i] != 0;
    EXPECT_EQ(live, 3);

    // Seven columns on five: the first and the last are cut, the border
    // stays dead.
    pattern.Width = 7;
    pattern.Height = 1;
    pattern.Cells.assign(7, 1);
    EXPECT_EQ(PlacePattern(pattern, board, 5, 5).Left, 0);
    live = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
        live += board[i] != 0;
    EXPECT_EQ(live, 5);
    EXPECT_EQ(board[0 + 3 * 7], 0);
    EXPECT_EQ(board[6 + 3 * 7], 0);
}

TEST(TrimPattern, KeepsTheBoxOfTheLiveCells)
{
    Pattern pattern;
    pattern.Width = 4;
    pattern.Height = 3;
    pattern.Cells = {0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0};
    const Pattern trimmed = TrimPattern(pattern);
    EXPECT_EQ(trimmed.Width, 2);
    EXPECT_EQ(trimmed.Height, 2);
    EXPECT_EQ(trimmed.Cells, (std::vector<std::uint8_t>{3, 0, 0, 1}));
    pattern.Cells.assign(12, 0);
    EXPECT_EQ(TrimPattern(pattern).Width, 4);
}

} // namespace
