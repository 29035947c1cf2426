// RLE and plaintext pattern files: the reader chosen by the extension, what
// each format accepts, and the malformed files each refuses.

#include "ShapeLoader.h"

#include "Errors.h"
#include "Random.h"
#include "ShapeHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using namespace std::string_literals;

// The glider's cells counted from the shape's first column and row.
const CellSet Glider{{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

TEST(PatternFormatOf, ChoosesByTheExtensionInAnyCase)
{
    const std::pair<const char*, PatternFormat> cases[] = {
        {"shapes/glider.rle", PatternFormat::Rle},
        {"GLIDER.RLE", PatternFormat::Rle},
        {"a.Cells", PatternFormat::Plaintext},
        {"shapes/x.cells", PatternFormat::Plaintext},
        {"glider.shp", PatternFormat::Shape},
        {"glider", PatternFormat::Shape},
        {"rle", PatternFormat::Shape},
        {"glider.rle.shp", PatternFormat::Shape},
        {"glider.rl", PatternFormat::Shape},
        {"dir.rle/glider", PatternFormat::Shape},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(PatternFormatOf(name), format) << name;
}

class PatternFileTest : public ShapesFolderTest {
protected:
    void Load(const std::string& name, const std::string& bytes)
    {
        WriteFile(name, bytes);
        LoadPattern(preview_, name);
    }

    // Loads a file that must be refused, and gives back the message.
    std::string LoadFailing(const std::string& name, const std::string& bytes)
    {
        // A shape loaded first shows that the failure empties the preview.
        Load("shapes/before.cells", ".O.\n..O\nOOO\n");
        try {
            Load(name, bytes);
        } catch (const platform::InOutError& e) {
            EXPECT_TRUE(LivePreviewCells(preview_).empty()) << bytes;
            EXPECT_EQ(preview_.ShapeWidth, 0);
            return e.what();
        }
        ADD_FAILURE() << "no error for " << testing::PrintToString(bytes);
        return {};
    }

    CellSet ShapeCells() const { return Shifted(LivePreviewCells(preview_), -preview_.ShapeLeft, -preview_.ShapeTop); }

    ShapePreview preview_;
};

struct GoodCase {
    std::string Bytes;
    std::int32_t Width;
    std::int32_t Height;
    CellSet Cells;
};

TEST_F(PatternFileTest, RleFilesThatRead)
{
    const GoodCase cases[] = {
        {"x = 3, y = 3\nbo$2bo$3o!\n", 3, 3, Glider},
        // Comments, a rule (ignored), CR LF, no blanks in the header.
        {"#N Glider\r\n#C by us\r\nx=3,y=3,rule=B3/S23\r\nbo$2bo$\r\n3o!\r\n", 3, 3, Glider},
        // Empty lines and tabs before and in the header; a run count cut
        // from its tag by a line break.
        {"\n \n#c\n\tx = 3 ,\ty = 3\nbo$2\nbo$3o!", 3, 3, Glider},
        {"x = 1, y = 3\no2$o!", 1, 3, {{0, 0}, {0, 2}}}, // a count of rows
        {"x = 3, y = 2\n$b2o!", 3, 2, {{1, 1}, {2, 1}}}, // an empty first row
        // Cells beyond the header's box make the pattern larger, from the
        // box's top-left corner; under a 0 x 0 header likewise.
        {"x = 2, y = 1\n3o$3o!", 3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {"x = 0, y = 0\n2$2bo!", 3, 3, {{2, 2}}},
        {"x = 4, y = 3\n2bo!", 4, 3, {{2, 0}}}, // the header's box stays the least
        {"x = 1, y = 1\no!whatever follows", 1, 1, {{0, 0}}},
        // x, y, z and A are live cells too, . a dead one.
        {"x = 3, y = 3\nbx$2.y$zAo!", 3, 3, Glider},
        // CR alone ends the lines, of the comments and the header too.
        {"#N Glider\r#C x = 9, y = 9\rx = 3, y = 3\rbo$2bo$\r3o!\r", 3, 3, Glider},
        {"x = 0, y = 0\n!", 0, 0, {}},
        {"x = 52, y = 1\n@ too large: never read", 52, 1, {}}, // as with shape files
        {"x = 1, y = 60, rule = 23/3\n@", 1, 60, {}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Bytes));
        ASSERT_NO_THROW(Load("shapes/test.rle", c.Bytes));
        EXPECT_EQ(preview_.ShapeWidth, c.Width);
        EXPECT_EQ(preview_.ShapeHeight, c.Height);
        EXPECT_EQ(ShapeCells(), c.Cells);
    }
}

TEST_F(PatternFileTest, PlaintextFilesThatRead)
{
    const GoodCase cases[] = {
        {".O.\n..O\nOOO\n", 3, 3, Glider},
        {"!Name: Glider\r\n!\r\n.O.\r\n..O\r\nOOO\r\n", 3, 3, Glider},
        {"O\n..O\n", 3, 2, {{0, 0}, {2, 1}}}, // as wide as the longest row
        {"O\n\nO", 1, 3, {{0, 0}, {0, 2}}},   // an empty row inside counts
        {"O\n...\n\n\n", 3, 2, {{0, 0}}},     // empty lines at the end do not
        {"O\n!a comment between rows\nO\n", 1, 2, {{0, 0}, {0, 1}}},
        {"OO\r", 2, 1, {{0, 0}, {1, 0}}},
        {"!c\r.O.\r..O\r\rOOO", 3, 4, {{1, 0}, {2, 1}, {0, 3}, {1, 3}, {2, 3}}}, // CR alone ends a line
        {"!only a comment\n", 0, 0, {}},
        {"", 0, 0, {}},
        {std::string(52, 'O') + "\n@ never read", 0, 0, {}}, // too wide: left out, no error
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Bytes));
        ASSERT_NO_THROW(Load("shapes/test.cells", c.Bytes));
        EXPECT_EQ(preview_.ShapeWidth, c.Width);
        EXPECT_EQ(preview_.ShapeHeight, c.Height);
        EXPECT_EQ(ShapeCells(), c.Cells);
    }
}

struct BadCase {
    std::string Bytes;
    std::string Reason; // part of the message
};

TEST_F(PatternFileTest, MalformedRleFilesAreRefusedWithTheReason)
{
    const BadCase cases[] = {
        {"", "brak nagłówka"},
        {"#N just a comment\n\n", "brak nagłówka"},
        {"bo$2bo$3o!", "wiersz 1: nagłówek nie ma postaci „x = szerokość, y = wysokość”"},
        {"x = 3\nbo!", "nagłówek nie ma postaci"},
        {"x = 3, y = -3\n", "nagłówek nie ma postaci"},
        {"y = 3, x = 3\n", "nagłówek nie ma postaci"},
        {"x = 3, y = 3 rule\n", "nagłówek nie ma postaci"},
        {"#c\nx = 99999999999, y = 1\n", "wiersz 2: za duża wartość x"},
        {"x = 3, y = 3\nbo$2bo$3o", "przed znakiem „!”"},
        {"x = 3, y = 3\nbo$\n2bq$3o!", "wiersz 3: nieoczekiwany znak „q”"},
        {"x = 3, y = 3\rbo$\r2b,$3o!", "wiersz 3: nieoczekiwany znak „,”"}, // CR counts the lines
        {"x = 0, y = 0", "przed znakiem „!”"},
        // A state above 1 is a multi-state rule's, named where the file gives it.
        {"x = 3, y = 1, rule = LifeHistory\noBo!", "plik w formacie RLE z regułą wielostanową „LifeHistory”"},
        {"x = 3, y = 1\n2.C!", "plik w formacie RLE z komórkami wielu stanów (komórka w stanie „C”"},
        {"x = 3, y = 1\noxA!", "komórka w stanie „x”"},
        {"x = 3, y = 3\nbo\x01", "nieoczekiwany znak bajt 0x01"},
        {"x = 3, y = 3\n0o!", "liczba powtórzeń 0"},
        {"x = 3, y = 3\no3!", "bez znaku b, o ani $"},
        {"x = 3, y = 3\n99999999999o!", "za duża liczba powtórzeń"},
    };
    for (const BadCase& c : cases) {
        const std::string message = LoadFailing("shapes/bad.rle", c.Bytes);
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
        EXPECT_NE(message.find((Dir() / "shapes/bad.rle").string()), std::string::npos) << message;
    }
}

TEST_F(PatternFileTest, MalformedPlaintextFilesAreRefusedWithTheReason)
{
    const BadCase cases[] = {
        {"O*O\n", "wiersz 1: nieoczekiwany znak „*” w kolumnie 2"},
        {".O.\n..o\n", "wiersz 2: nieoczekiwany znak „o” w kolumnie 3"},
        {"!c\nO O\n", "wiersz 2: nieoczekiwany znak spacja w kolumnie 2"},
        {"O\rO\n.\r*", "wiersz 4: nieoczekiwany znak „*”"},
        {"x = 3, y = 3\nbo$2bo$3o!\n", "wiersz 1: nieoczekiwany znak „x”"}, // an RLE under the wrong name
    };
    for (const BadCase& c : cases) {
        const std::string message = LoadFailing("shapes/bad.cells", c.Bytes);
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
        EXPECT_NE(message.find((Dir() / "shapes/bad.cells").string()), std::string::npos) << message;
    }
}

TEST_F(PatternFileTest, EveryFormatCentresAndColoursAlike)
{
    platform::RandSeed(7);
    const std::pair<const char*, std::string> files[] = {
        {"shapes/g.shp", "3 3\n.*.\n..*\n***\n"},
        {"shapes/G.RLE", "x = 3, y = 3\nbo$2bo$3o!\n"},
        {"shapes/g.Cells", ".O.\n..O\nOOO\n"},
    };
    for (const auto& [name, bytes] : files) {
        Load(name, bytes);
        EXPECT_EQ(preview_.ShapeLeft, 23) << name;
        EXPECT_EQ(preview_.ShapeTop, 23) << name;
        EXPECT_EQ(ShapeCells(), Glider) << name;
        for (auto [column, row] : LivePreviewCells(preview_)) {
            EXPECT_GE(PreviewAt(preview_, column, row), 1) << name;
            EXPECT_LE(PreviewAt(preview_, column, row), 4) << name;
        }
    }
}

TEST_F(PatternFileTest, LargePatternsAreCutToThePreviewLikeShapes)
{
    // 50 columns: ShapeLeft 0, so the first and the last column fall on the
    // border and are cut; 51 rows likewise.
    Load("shapes/wide.rle", "x = 50, y = 1\n50o!");
    EXPECT_EQ(preview_.ShapeLeft, 0);
    EXPECT_EQ(LivePreviewCells(preview_).size(), 48u);

    std::string tall;
    for (int row = 0; row < 51; ++row)
        tall += "O\n";
    Load("shapes/tall.cells", tall);
    EXPECT_EQ(preview_.ShapeHeight, 51);
    EXPECT_EQ(preview_.ShapeTop, 0);
    EXPECT_EQ(LivePreviewCells(preview_).size(), 48u);

    // One row more is too large: left out without an error, the rest unread.
    Load("shapes/tall.cells", tall + "O\n@");
    EXPECT_TRUE(LivePreviewCells(preview_).empty());
}

TEST_F(PatternFileTest, AMissingFileIsAnOpenError)
{
    EXPECT_THROW(LoadPattern(preview_, "shapes/missing.rle"), platform::FileOpenError);
    EXPECT_THROW(LoadPattern(preview_, "shapes/missing.cells"), platform::FileOpenError);
    EXPECT_THROW(LoadPattern(preview_, "shapes"), platform::FileOpenError);
}

} // namespace
