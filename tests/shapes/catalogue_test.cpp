#include "Catalogue.h"

#include "CodePage.h"
#include "Errors.h"
#include "ShapeHelpers.h"
#include "ShapeLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

struct LineCase {
    std::string Text;
    Lines Expected;
};

TEST(SplitLines, DividesAtEveryKindOfBreak)
{
    const LineCase cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"last line without a break", {"last line without a break"}},
        {"a\n", {"a"}}, // a final break adds no line
        {"a\r\n\r\nb\n\nc", {"a", "", "b", "", "c"}},
        {"a\r\r\nb", {"a", "", "b"}}, // lone CR, then CR LF
        {"a\n\rb", {"a", "", "b"}},   // LF, then a lone CR
        {"\n", {""}},
        {"", {}},
        {"a b\nc\0d\ne"s, {"a b", "c"}}, // NUL ends the text
        {"\0a"s, {}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(SplitLines(c.Text), c.Expected) << testing::PrintToString(c.Text);
}

struct FieldCase {
    std::string Line;
    Lines Fields;
};

TEST(SplitFields, SeparatesAtSpacesAndKeepsQuotedStretches)
{
    const FieldCase cases[] = {
        {"Glider glider.shp", {"Glider", "glider.shp"}},
        {"  Glider   glider.shp ", {"Glider", "glider.shp"}},
        {"Big_glider big.shp extra words", {"Big_glider", "big.shp", "extra", "words"}},
        {"\"Big glider\" big.shp", {"\"Big glider\"", "big.shp"}},
        {"Conway's_Life 23 3", {"Conway's_Life 23 3"}}, // never closed
        {"Glider\tglider.shp", {"Glider\tglider.shp"}},
        {"", {}},
        {"     ", {}},
        {"a\"b c\"d e", {"a\"b c\"d", "e"}},           // a stretch inside a field
        {"'say \"hi' there", {"'say \"hi'", "there"}}, // the other quote is plain
        {"\"a b\"'c d' e", {"\"a b\"'c d'", "e"}},     // two stretches in a field
        {"x \"unclosed  y", {"x", "\"unclosed  y"}},
        {"\"\" ''", {"\"\"", "''"}}, // quotes alone still make a field
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(SplitFields(c.Line), c.Fields) << c.Line;
}

class ReadCatalogueTest : public ShapesFolderTest {};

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
    const std::string shapeField = "\xB3\xF3"
                                   "d\x9F.shp"; // "łódź.shp" in Windows-1250
    WriteFile("list.txt", "\xA3\xF3"
                          "dka_\x9C"
                          "redniej_wielko\x9C"
                          "ci " +
                              shapeField + "\n");
    const auto entries = ReadCatalogue("list.txt");

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].DisplayName, "Łódka średniej wielkości");
    EXPECT_EQ(entries[0].Fields[1], shapeField);
    EXPECT_EQ(DecodeField(entries[0].Fields[1], TextEncoding::Windows1250), "łódź.shp");
}

struct EncodingCase {
    std::string Text;
    TextEncoding Encoding;
};

TEST(DetectEncoding, Utf8OnlyWhenMarkedOrEvident)
{
    const EncodingCase cases[] = {
        {"\xEF\xBB\xBFGlider glider.shp\n", TextEncoding::Utf8}, // the mark alone decides
        {"\xEF\xBB\xBF\xB3\xF3"
         "dka x\n",
         TextEncoding::Utf8}, // even before invalid bytes
        {"\xC5\x81\xC3\xB3"
         "dka \xC5\x82\xC3\xB3"
         "dka.shp\n",
         TextEncoding::Utf8}, // "Łódka łódka.shp"
        {"\xA3\xF3"
         "dka \xB3\xF3"
         "dka.shp\n",
         TextEncoding::Windows1250},
        {"Glider glider.shp\n", TextEncoding::Windows1250}, // ASCII: either reads alike
        {"\xC5\x81\xC3\xB3"
         "dka \xB3\n",
         TextEncoding::Windows1250}, // one invalid byte anywhere
        {"\xC5\x81\xC3\xB3"
         "dka\n\xC5",
         TextEncoding::Windows1250}, // cut short at the end
        {"", TextEncoding::Windows1250},
    };
    for (const EncodingCase& c : cases)
        EXPECT_EQ(DetectEncoding(c.Text), c.Encoding) << testing::PrintToString(c.Text);
}

// The eighteen Polish letters with diacritics, in UTF-8 and in Windows-1250.
struct PolishLetter {
    std::string_view Utf8;
    char Cp1250;
};

constexpr PolishLetter PolishLetters[] = {
    {"Ą", '\xA5'}, {"Ć", '\xC6'}, {"Ę", '\xCA'}, {"Ł", '\xA3'}, {"Ń", '\xD1'}, {"Ó", '\xD3'},
    {"Ś", '\x8C'}, {"Ź", '\x8F'}, {"Ż", '\xAF'}, {"ą", '\xB9'}, {"ć", '\xE6'}, {"ę", '\xEA'},
    {"ł", '\xB3'}, {"ń", '\xF1'}, {"ó", '\xF3'}, {"ś", '\x9C'}, {"ź", '\x9F'}, {"ż", '\xBF'},
};

// Writes UTF-8 text of ASCII and Polish letters in Windows-1250.
std::string ToCp1250(std::string_view utf8)
{
    std::string out;
    while (!utf8.empty()) {
        const auto letter = std::find_if(std::begin(PolishLetters), std::end(PolishLetters),
                                         [&](const PolishLetter& l) { return utf8.starts_with(l.Utf8); });
        if (letter == std::end(PolishLetters)) {
            out += utf8.front();
            utf8.remove_prefix(1);
        } else {
            out += letter->Cp1250;
            utf8.remove_prefix(letter->Utf8.size());
        }
    }
    return out;
}

// Every run of Polish letters whose Windows-1250 bytes form one well-formed
// UTF-8 sequence: a letter whose byte leads a sequence (Ć Ę Ń Ó lead two
// bytes, ć ę three, ń ó four) followed by letters whose bytes continue one.
std::vector<std::string> PolishRunsThatLookLikeUtf8()
{
    std::vector<std::string> runs;
    std::vector<std::string> partial;
    for (const PolishLetter& lead : PolishLetters) {
        const auto byte = static_cast<unsigned char>(lead.Cp1250);
        const int continuations = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC2 ? 1 : 0;
        if (continuations == 0)
            continue;
        partial = {std::string(lead.Utf8)};
        for (int i = 0; i < continuations; ++i) {
            std::vector<std::string> longer;
            for (const std::string& start : partial)
                for (const PolishLetter& next : PolishLetters)
                    if ((static_cast<unsigned char>(next.Cp1250) & 0xC0) == 0x80)
                        longer.push_back(start + std::string(next.Utf8));
            partial = std::move(longer);
        }
        runs.insert(runs.end(), partial.begin(), partial.end());
    }
    return runs;
}

// A Polish catalogue line reads the same in either encoding, including the
// words whose Windows-1250 bytes happen to be well-formed UTF-8.
TEST(DetectEncoding, ReadsPolishNamesInEitherEncoding)
{
    std::vector<std::string> names = {
        "KÓŁKO",
        "PÓŁ_NA_PÓŁ",
        "NÓŻ",
        "RÓŻA",
        "WRÓŻKA",
        "PÓŹNO",
        "JÓŹWIAK",
        "DÓŁ",
        "STÓŁ",
        "ŻÓŁW",
        "ŁÓDŹ",
        "Łódka_średnia",
        "Zażółć_gęślą_jaźń",
        "ZAŻÓŁĆ_GĘŚLĄ_JAŹŃ",
    };
    const std::vector<std::string> runs = PolishRunsThatLookLikeUtf8();
    ASSERT_EQ(runs.size(), 4 * 10 + 2 * 10 * 10 + 2 * 10 * 10 * 10);
    for (const std::string& run : runs)
        names.push_back("X" + run + "X");

    for (const std::string& name : names) {
        const std::string line = std::string(name).append(" ").append(name).append(".shp\r\n");
        for (const TextEncoding encoding : {TextEncoding::Windows1250, TextEncoding::Utf8}) {
            const std::string text = encoding == TextEncoding::Utf8 ? line : ToCp1250(line);
            const TextEncoding detected = DetectEncoding(text);
            EXPECT_EQ(detected, encoding) << name;
            EXPECT_EQ(DecodeField(text.substr(0, text.find(' ')), detected), name);
        }
    }
    // The rows that matter most: Windows-1250 bytes that are valid UTF-8.
    for (const std::string& run : runs)
        ASSERT_TRUE(platform::IsValidUtf8(ToCp1250(run))) << run;
}

// The whole way from a Windows-1250 file to the names shown and the files
// looked for.
TEST_F(ReadCatalogueTest, ReadsWindows1250ThatLooksLikeUtf8AsWindows1250)
{
    WriteFile("list.txt", ToCp1250("KÓŁKO kółko.shp\r\nPÓŁ_NA_PÓŁ PÓŁ.shp\r\n"));
    const auto entries = ReadCatalogue("list.txt");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].DisplayName, "KÓŁKO");
    EXPECT_EQ(DecodeField(entries[0].Fields[1], entries[0].Encoding), "kółko.shp");
    EXPECT_EQ(entries[1].DisplayName, "PÓŁ NA PÓŁ");
    EXPECT_EQ(DecodeField(entries[1].Fields[1], entries[1].Encoding), "PÓŁ.shp");
}

TEST_F(ReadCatalogueTest, ReadsUtf8CataloguesAsUtf8)
{
    // One with the byte-order mark and CR LF, one without.
    for (const std::string mark : {"\xEF\xBB\xBF", ""}) {
        WriteFile("list.txt", mark + "\xC5\x81\xC3\xB3"
                                     "dka_\xC5\x9B"
                                     "rednia \xC5\x82\xC3\xB3"
                                     "d\xC5\xBA.shp\r\n"
                                     "Glider glider.shp\r\n");
        const auto entries = ReadCatalogue("list.txt");
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].DisplayName, "Łódka średnia");
        EXPECT_EQ(entries[0].Fields[0], "\xC5\x81\xC3\xB3"
                                        "dka_\xC5\x9B"
                                        "rednia"); // the mark is not part of it
        EXPECT_EQ(entries[0].Encoding, TextEncoding::Utf8);
        EXPECT_EQ(DecodeField(entries[0].Fields[1], entries[0].Encoding), "łódź.shp");
        EXPECT_EQ(entries[1].DisplayName, "Glider");
    }
    // Malformed bytes after a mark are shown as U+FFFD, never passed on raw.
    WriteFile("list.txt", "\xEF\xBB\xBF\xA3\xF3"
                          "dka x\n");
    EXPECT_EQ(ReadCatalogue("list.txt").at(0).DisplayName, "\uFFFD\uFFFD"
                                                           "dka");
}

TEST_F(ReadCatalogueTest, FileNamesAreTriedDecodedThenAsRawBytes)
{
    const std::string cp1250Field = "\xB3\xF3"
                                    "d\x9F.shp"; // "łódź.shp"
    const std::string utf8Field = "\xC5\x82\xC3\xB3"
                                  "d\xC5\xBA.shp";
    // A file found in the working directory is named by its full path.
    const std::string here = std::filesystem::current_path().string() + "/";
    // Neither exists: the error names the decoded name, the file the user meant.
    try {
        FindShapeFile("", cp1250Field, TextEncoding::Windows1250);
        ADD_FAILURE() << "no error for a shape found nowhere";
    } catch (const platform::FileOpenError& error) {
        EXPECT_NE(std::string(error.what()).find(here + "shapes/" + utf8Field), std::string::npos) << error.what();
    }

    // Only a file named by the raw Windows-1250 bytes (as copied from an
    // old disk): that one.
    WriteFile("shapes/" + cp1250Field, "1 1\n*\n");
    EXPECT_EQ(FindShapeFile("", cp1250Field, TextEncoding::Windows1250), here + "shapes/" + cp1250Field);

    // Both: the decoded name wins.
    WriteFile("shapes/" + utf8Field, "1 1\n*\n");
    EXPECT_EQ(FindShapeFile("", cp1250Field, TextEncoding::Windows1250), here + "shapes/" + utf8Field);
    EXPECT_EQ(FindShapeFile("", utf8Field, TextEncoding::Utf8), here + "shapes/" + utf8Field);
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
