#include "ShapeLoader.h"

#include "Errors.h"
#include "Random.h"
#include "ShapeHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

using namespace std::string_literals;

// The glider as it lies in the preview once loaded: shape cells (1,0),
// (2,1), (0,2), (1,2), (2,2) from (ShapeLeft, ShapeTop) = (23, 23).
const CellSet GliderInPreview{{24, 23}, {25, 24}, {23, 25}, {24, 25}, {25, 25}};
const std::string GliderRows = ".*.\n..*\n***\n";

class ShapeFileTest : public ShapesFolderTest {
protected:
    // Writes the bytes as a shape file and loads it into preview_.
    void Load(const std::string& bytes)
    {
        WriteFile("shapes/test.shp", bytes);
        LoadPattern(preview_, "shapes/test.shp");
    }

    // Loads a file that must be refused with an input/output error, and
    // gives back the message.
    std::string LoadFailing(const std::string& bytes)
    {
        try {
            Load(bytes);
        } catch (const platform::InOutError& e) {
            return e.what();
        }
        ADD_FAILURE() << "no error for " << testing::PrintToString(bytes);
        return {};
    }

    // The shape's live cells counted from its own first column and row.
    CellSet ShapeCells() const { return Shifted(LivePreviewCells(preview_), -preview_.ShapeLeft, -preview_.ShapeTop); }

    void ExpectEmptyPreview() const
    {
        EXPECT_EQ(preview_.Preview.size(), 50u * 50u);
        EXPECT_TRUE(LivePreviewCells(preview_).empty());
    }

    ShapePreview preview_;
};

TEST_F(ShapeFileTest, GliderLoadsCentredWithRandomColours)
{
    Load("3 3\n" + GliderRows);

    EXPECT_EQ(preview_.ShapeWidth, 3);
    EXPECT_EQ(preview_.ShapeHeight, 3);
    EXPECT_EQ(preview_.ShapeLeft, 23);
    EXPECT_EQ(preview_.ShapeTop, 23);
    EXPECT_EQ(LivePreviewCells(preview_), GliderInPreview);
    for (auto [column, row] : GliderInPreview) {
        EXPECT_GE(PreviewAt(preview_, column, row), 1);
        EXPECT_LE(PreviewAt(preview_, column, row), 4);
    }
}

TEST_F(ShapeFileTest, HeaderLayoutsLoadTheSameGlider)
{
    const std::string files[] = {
        "\n\n3\n3\n" + GliderRows,              // numbers on their own lines
        "3 3 and further words\n" + GliderRows, // rest of the header line ignored
        // control bytes as blanks, CR LF; the literal is split so that the
        // hex escape ends before the second 3
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
        " \t3\x01\x1F"
        "3\r\n.*.\r\n..*\r\n***\r\n",
        "3 3\r..*..*\n" + GliderRows,  // a lone CR does not end the header line
        "3 3\x1A junk\n" + GliderRows, // nor does a Ctrl-Z after the numbers
        "+3 0x3\n.*.\n..*\n***",       // no break after the last row
        "3 3\n.*.   ignored\n..*\n***\nmore lines\n***\n",
    };
    for (const std::string& file : files) {
        Load(file);
        EXPECT_EQ(LivePreviewCells(preview_), GliderInPreview) << testing::PrintToString(file);
    }
}

struct HeaderCase {
    std::string Header;
    std::int32_t Width;
    std::int32_t Height;
};

TEST_F(ShapeFileTest, HeaderNumbersAcceptSignsAndHexPrefixes)
{
    const HeaderCase cases[] = {
        {"$10 2", 16, 2},
        {"0x10 x1f", 16, 31},
        {"0X10 XaB", 16, 171},
        {"+3 -3", 3, -3},
        {"2147483647 -2147483648", INT_MAX, INT_MIN},
        {"$FFFFFFFF -$FFFFFFFF", -1, 1},             // 32-bit two's complement
        {"$80000000 -0x80000000", INT_MIN, INT_MIN}, // negation wraps
        {"-$7FFFFFFF 00000000000000000000000000000007", -INT_MAX, 7},
        {"", 0, 0}, // empty file
        {"  \n\n", 0, 0},
        {"7", 7, 0}, // file ends before H
        {"\x1A"
         "3 3",
         0, 0}, // Ctrl-Z before W
        {"3\x1A"
         "3",
         3, 0}, // Ctrl-Z ends W's text and stands before H
        {"3 \n\x1A"
         "5",
         3, 0},
        // A 33-character run: 32 characters make W, the 33rd is read as H.
        {"00000000000000000000000000000001"
         "2 9",
         1, 2},
    };
    for (const HeaderCase& c : cases) {
        Load(c.Header);
        EXPECT_EQ(preview_.ShapeWidth, c.Width) << testing::PrintToString(c.Header);
        EXPECT_EQ(preview_.ShapeHeight, c.Height) << testing::PrintToString(c.Header);
    }
}

TEST_F(ShapeFileTest, EmptyFileCentresANoSizeShapeAndStaysEmpty)
{
    Load("");
    EXPECT_EQ(preview_.ShapeLeft, 25);
    EXPECT_EQ(preview_.ShapeTop, 25);
    ExpectEmptyPreview();
}

TEST_F(ShapeFileTest, InvalidHeaderNumbersAreRefusedAndClearThePreview)
{
    const char* headers[] = {
        "3x 3",         "3 3x",          "$ 3",
        "0x 3",         "x 3",           "+ 3",
        "- 3",          "--3 3",         "+-3 3",
        "3 $-1",        "2147483648 3",  "3 -2147483649",
        "$100000000 3", "0x000000001 3", "1.5 3",
        "3 0xG",        "3, 3",          "\xB3\xF3\x64\x9F 3" /* "łódź" in Windows-1250 */,
    };
    for (const char* header : headers) {
        // A glider first, so that the failed load has something to clear.
        Load("3 3\n" + GliderRows);
        const std::string message = LoadFailing(header + "\n"s + GliderRows);
        EXPECT_NE(message.find("nieprawidłowa liczba"), std::string::npos) << message;
        ExpectEmptyPreview();
        EXPECT_EQ(preview_.ShapeWidth, 0) << header;
        EXPECT_EQ(preview_.ShapeHeight, 0) << header;
    }
}

TEST_F(ShapeFileTest, InvalidNumberMessageNamesFileAndText)
{
    const std::string message = LoadFailing("3 3x\n");
    EXPECT_NE(message.find((Dir() / "shapes" / "test.shp").string()), std::string::npos) << message;
    EXPECT_NE(message.find("\u201E"
                           "3x\u201D"),
              std::string::npos)
        << message;
    // Windows-1250 bytes in the number are shown decoded, not as broken UTF-8.
    EXPECT_NE(LoadFailing("\xB3\xF3"
                          "d\x9F 3")
                  .find("łódź"),
              std::string::npos);
}

struct RowCase {
    const char* Name;
    std::string File;
    CellSet Cells; // relative to the shape's first column and row
};

TEST_F(ShapeFileTest, RowsAreReadLineByLineUpToWAndH)
{
    const RowCase cases[] = {
        {"missing rows are dead", "5 5\n*...*\n.*.*.\n", {{0, 0}, {4, 0}, {1, 1}, {3, 1}}},
        {"only the first W characters", "3 1\n*.*.*\n", {{0, 0}, {2, 0}}},
        {"short row", "5 2\n*\n*.*\n", {{0, 0}, {0, 1}, {2, 1}}},
        {"empty line is a dead row", "3 3\n*\n\n..*\n", {{0, 0}, {2, 2}}},
        {"rows after H ignored", "2 1\n**\n**\n", {{0, 0}, {1, 0}}},
        {"lone CR takes no column", "3 1\n*\r*\n", {{0, 0}, {1, 0}}},
        {"CR before CR LF", "3 2\n*\r\r\n.*\r\n", {{0, 0}, {1, 1}}},
        {"CR at end of file", "3 1\n*\r", {{0, 0}}},
        {"other characters are dead", "4 1\nx*o*\n", {{1, 0}, {3, 0}}},
        {"Ctrl-Z starts a row: no more rows", "3 3\n*..\n\x1A**\n***\n", {{0, 0}}},
        {"Ctrl-Z inside a row ends it and the file", "3 3\n*\x1A*\n***\n", {{0, 0}}},
        {"Ctrl-Z past W ends the file too", "1 3\n*..\x1A\n*\n*\n", {{0, 0}}},
        {"H 0 reads no row", "3 0\n***\n", {}},
        {"negative H reads no row", "3 -2\n***\n", {}},
        {"W 0 sets no cell", "0 3\n***\n***\n", {}},
        {"negative W sets no cell", "-4 2\n***\n***\n", {}},
    };
    for (const RowCase& c : cases) {
        Load(c.File);
        EXPECT_EQ(ShapeCells(), c.Cells) << c.Name;
    }
}

// W x H rows full of asterisks.
std::string FullShape(int width, int height)
{
    std::string file = std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int row = 0; row < height; ++row)
        file += std::string(static_cast<std::size_t>(width), '*') + "\n";
    return file;
}

CellSet WholeInterior()
{
    CellSet cells;
    for (int row = 1; row <= 48; ++row)
        for (int column = 1; column <= 48; ++column)
            cells.insert({column, row});
    return cells;
}

TEST_F(ShapeFileTest, FullSizeShapesFillTheInteriorAndNeverTheBorder)
{
    // 48 fits exactly; 49 to 51 reach past the interior and are cut to it.
    const struct {
        int size;
        int start;
    } cases[] = {{48, 1}, {49, 1}, {50, 0}, {51, 0}};
    for (const auto& c : cases) {
        Load(FullShape(c.size, c.size));
        EXPECT_EQ(preview_.ShapeLeft, c.start) << c.size;
        EXPECT_EQ(preview_.ShapeTop, c.start) << c.size;
        EXPECT_EQ(LivePreviewCells(preview_), WholeInterior()) << c.size;
    }
}

TEST_F(ShapeFileTest, FullShapeDrawsEveryColour)
{
    platform::RandSeed(1);
    Load(FullShape(48, 48));
    std::set<int> colours;
    for (auto [column, row] : LivePreviewCells(preview_))
        colours.insert(PreviewAt(preview_, column, row));
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(ShapeFileTest, ShapesTooLargeToCentreAreRefusedWithoutError)
{
    const struct {
        std::string header;
        int left;
        int top;
    } cases[] = {{"52 3", -1, 23}, {"60 3", -5, 23}, {"3 60", 23, -5}, {"2147483647 1", -1073741798, 24}};
    for (const auto& c : cases) {
        Load(c.header + "\n***\n***\n***\n");
        EXPECT_EQ(preview_.ShapeLeft, c.left) << c.header;
        EXPECT_EQ(preview_.ShapeTop, c.top) << c.header;
        ExpectEmptyPreview();
    }
}

TEST_F(ShapeFileTest, FileThatCannotBeOpenedClearsEverything)
{
    Load("3 3\n" + GliderRows);
    try {
        LoadPattern(preview_, "shapes/missing.shp");
        FAIL() << "no error";
    } catch (const platform::FileOpenError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find((Dir() / "shapes" / "missing.shp").string()), std::string::npos) << message;
        EXPECT_NE(message.find("Nie ma takiego pliku"), std::string::npos) << message;
    }
    ExpectEmptyPreview();
    EXPECT_EQ(preview_.ShapeWidth, 0);
    EXPECT_EQ(preview_.ShapeHeight, 0);
    EXPECT_EQ(preview_.ShapeLeft, 0);
    EXPECT_EQ(preview_.ShapeTop, 0);

    EXPECT_THROW(LoadPattern(preview_, "shapes"), platform::FileOpenError);
}

TEST_F(ShapeFileTest, PipeIsRefusedInsteadOfWaitedOn)
{
    ASSERT_EQ(::mkfifo("shapes/pipe.shp", 0600), 0);
    EXPECT_THROW(LoadPattern(preview_, "shapes/pipe.shp"), platform::InOutError);
    ExpectEmptyPreview();
}

TEST_F(ShapeFileTest, UnsizedPreviewIsSizedBeforeLoading)
{
    ShapePreview fresh;
    WriteFile("shapes/glider.shp", "3 3\n" + GliderRows);
    LoadPattern(fresh, "shapes/glider.shp");
    EXPECT_EQ(fresh.Preview.size(), 50u * 50u);
    EXPECT_EQ(LivePreviewCells(fresh), GliderInPreview);
}

// Writes head, then count copies of filler, then tail, without holding the
// whole file in memory.
void WriteLargeFile(const char* name, const std::string& head, char filler, std::size_t count, const std::string& tail)
{
    std::ofstream out(name, std::ios::binary);
    out << head;
    const std::string chunk(1 << 20, filler);
    for (std::size_t left = count; left > 0;) {
        const std::size_t part = std::min(left, chunk.size());
        out.write(chunk.data(), static_cast<std::streamsize>(part));
        left -= part;
    }
    out << tail;
    ASSERT_TRUE(out.good());
}

TEST_F(ShapeFileTest, HugeFilesAreReadOnlyAsFarAsNeeded)
{
    constexpr std::size_t MiB = 1 << 20;
    const struct {
        const char* name;
        std::string head;
        char filler;
        std::size_t count;
        std::string tail;
        CellSet cells;
    } cases[] = {
        {"1 MiB row", "48 2\n*", '.', MiB, "\n*\n", {{0, 0}, {0, 1}}},
        {"1 MiB header line", "2 1 ", 'x', MiB, "\n*.\n", {{0, 0}}},
        {"1 MiB of blanks before H", "2", ' ', MiB, "1\n*.\n", {{0, 0}}},
        {"50 MiB of rows", "2 2\n.*\n*.\n", '*', 50 * MiB, "", {{1, 0}, {0, 1}}},
        {"50 MiB on one row line", "2 2\n", '*', 50 * MiB, "\n*\n", {{0, 0}, {1, 0}, {0, 1}}},
    };
    for (const auto& c : cases) {
        WriteLargeFile("shapes/huge.shp", c.head, c.filler, c.count, c.tail);
        const auto start = std::chrono::steady_clock::now();
        LoadPattern(preview_, "shapes/huge.shp");
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(ShapeCells(), c.cells) << c.name;
        EXPECT_LT(elapsed, std::chrono::seconds(2)) << c.name;
    }
}

} // namespace
