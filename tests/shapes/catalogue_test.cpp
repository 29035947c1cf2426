#include "Catalogue.h"

#include "Errors.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

struct LineCase {
    std::string text;
    Lines lines;
};

TEST(SplitLines, DividesAtEveryKindOfBreak)
{
    const LineCase cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"last line without a break", {"last line without a break"}},
        {"a\n", {"a"}},                     // a final break adds no line
        {"a\r\n\r\nb\n\nc", {"a", "", "b", "", "c"}},
        {"a\r\r\nb", {"a", "", "b"}},       // lone CR, then CR LF
        {"a\n\rb", {"a", "", "b"}},         // LF, then a lone CR
        {"\n", {""}},
        {"", {}},
        {"a b\nc\0d\ne"s, {"a b", "c"}},    // NUL ends the text
        {"\0a"s, {}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

struct FieldCase {
    std::string line;
    Lines fields;
};

TEST(SplitFields, SeparatesAtSpacesAndKeepsQuotedStretches)
{
    const FieldCase cases[] = {
        {"Glider glider.shp", {"Glider", "glider.shp"}},
        {"  Glider   glider.shp ", {"Glider", "glider.shp"}},
        {"Big_glider big.shp extra words", {"Big_glider", "big.shp", "extra", "words"}},
        {"\"Big glider\" big.shp", {"\"Big glider\"", "big.shp"}},
        {"Conway's_Life 23 3", {"Conway's_Life 23 3"}},      // never closed
        {"Glider\tglider.shp", {"Glider\tglider.shp"}},
        {"", {}},
        {"     ", {}},
        {"a\"b c\"d e", {"a\"b c\"d", "e"}},                 // a stretch inside a field
        {"'say \"hi' there", {"'say \"hi'", "there"}},        // the other quote is plain
        {"\"a b\"'c d' e", {"\"a b\"'c d'", "e"}},           // two stretches in a field
        {"x \"unclosed  y", {"x", "\"unclosed  y"}},
        {"\"\" ''", {"\"\"", "''"}},                         // quotes alone still make a field
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(SplitFields(c.line), c.fields) << c.line;
}

class ReadCatalogueTest : public TempDirTest {};

TEST_F(ReadCatalogueTest, MakesOneEntryPerLineWithFields)
{
    WriteFile("list.txt", "Glider glider.shp\r\n"
                          "\r\n"
                          "Name_only\n"
                          "   \n"
                          "Big_glider big_one.shp extra\r"
                          "Don't_die 23 3");
    const auto entries = ReadCatalogue("list.txt");

    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].DisplayName, "Glider");
    EXPECT_EQ(entries[0].Fields, (Lines{"Glider", "glider.shp"}));
    EXPECT_EQ(entries[1].DisplayName, "Name only");
    EXPECT_EQ(entries[1].Fields, (Lines{"Name_only"}));
    // Only the display name loses its underscores.
    EXPECT_EQ(entries[2].DisplayName, "Big glider");
    EXPECT_EQ(entries[2].Fields, (Lines{"Big_glider", "big_one.shp", "extra"}));
    EXPECT_EQ(entries[3].DisplayName, "Don't die 23 3");
    EXPECT_EQ(entries[3].Fields.size(), 1u);
}

TEST_F(ReadCatalogueTest, DecodesWindows1250NamesButKeepsRawFields)
{
    const std::string shapeField = "\xB3\xF3" "d\x9F.shp"; // "łódź.shp" in Windows-1250
    WriteFile("list.txt", "\xA3\xF3" "dka_\x9C" "redniej_wielko\x9C" "ci " + shapeField + "\n");
    const auto entries = ReadCatalogue("list.txt");

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].DisplayName, "Łódka średniej wielkości");
    EXPECT_EQ(entries[0].Fields[1], shapeField);
    EXPECT_EQ(FieldToFileName(entries[0].Fields[1]), "łódź.shp");
}

TEST_F(ReadCatalogueTest, MissingFileNamesItsFullPath)
{
    try {
        ReadCatalogue("rules.txt");
        FAIL() << "no error";
    } catch (const platform::FileOpenError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find((Dir() / "rules.txt").string()), std::string::npos) << message;
        EXPECT_NE(message.find("Nie ma takiego pliku"), std::string::npos) << message;
    }
}

TEST_F(ReadCatalogueTest, DirectoryInsteadOfFileIsAnOpenError)
{
    EXPECT_THROW(ReadCatalogue("shapes"), platform::FileOpenError);
}

TEST(CatalogueEntry, MissingFieldNamesTheIndexAndTheEntry)
{
    const CatalogueEntry entry{"Seeds", {"Seeds", "-"}};
    EXPECT_EQ(entry.Field(1), "-");
    try {
        entry.Field(2);
        FAIL() << "no error";
    } catch (const platform::ListIndexError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("(2)"), std::string::npos) << message;
        EXPECT_NE(message.find("Seeds"), std::string::npos) << message;
    }
}

} // namespace
