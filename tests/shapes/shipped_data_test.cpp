// The catalogues and shapes shipped in data/ are read where they lie: every
// entry must be usable, and every shape must behave under Conway's rules as
// the pattern it names, so that a mistyped cell is caught.

#include "Catalogue.h"
#include "DataFile.h"
#include "ShapeHelpers.h"
#include "ShapeLoader.h"
#include "ShapePreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

const std::string DataDir = SHIPPED_DATA_DIR;

std::vector<CatalogueEntry> Shapes() { return ReadCatalogue(DataDir + "/shapelist.txt"); }
std::vector<CatalogueEntry> Rules() { return ReadCatalogue(DataDir + "/rules.txt"); }

ShapePreview LoadShipped(const std::string& field)
{
    ShapePreview preview;
    LoadCatalogueShape(preview, DataDir + "/shapelist.txt", field, TextEncoding::Windows1250);
    return preview;
}

void ExpectUniqueNames(const std::vector<CatalogueEntry>& entries)
{
    std::set<std::string> names;
    for (const CatalogueEntry& e : entries)
        EXPECT_TRUE(names.insert(e.DisplayName).second) << "twice: " << e.DisplayName;
}

TEST(ShippedCatalogues, AreWindows1250)
{
    // Both are read as Windows-1250 only while they do not look like UTF-8.
    for (const char* name : {"/shapelist.txt", "/rules.txt"}) {
        const std::string text = platform::ReadFileBytes(DataDir + name);
        EXPECT_EQ(DetectEncoding(text), TextEncoding::Windows1250) << name;
        EXPECT_NE(text.find_first_of("\xB3\xF3\xBF"), std::string::npos) << name << " has no Polish letter";
    }
}

TEST(ShippedRules, EveryEntryGivesTheEngineExactlyItsDigits)
{
    const auto entries = Rules();
    EXPECT_GE(entries.size(), 15u);
    ExpectUniqueNames(entries);
    CLifeSimulation engine(8, 8);
    for (const CatalogueEntry& e : entries) {
        ASSERT_GE(e.Fields.size(), 3u) << e.DisplayName;
        // "-" stands for an empty set; anything else must be read whole.
        engine.SetSurviveRule(e.Fields[1]);
        engine.SetBirthRule(e.Fields[2]);
        EXPECT_EQ(engine.GetSurviveRule(), e.Fields[1] == "-" ? "" : e.Fields[1]) << e.DisplayName;
        EXPECT_EQ(engine.GetBirthRule(), e.Fields[2] == "-" ? "" : e.Fields[2]) << e.DisplayName;
    }
}

TEST(ShippedRules, HoldsTheClassicRules)
{
    std::map<std::string, std::pair<std::string, std::string>> byName;
    for (const CatalogueEntry& e : Rules())
        byName[e.DisplayName] = {e.Fields.at(1), e.Fields.at(2)};
    const std::map<std::string, std::pair<std::string, std::string>> expected{
        {"Gra w życie", {"23", "3"}},       {"HighLife", {"23", "36"}},     {"Nasiona", {"-", "2"}},
        {"Dzień i noc", {"34678", "3678"}}, {"34 Life", {"34", "34"}},      {"Diameba", {"5678", "35678"}},
        {"Replikator", {"1357", "1357"}},   {"2×2", {"125", "36"}},         {"Labirynt", {"12345", "3"}},
        {"Morley", {"245", "368"}},         {"Długie życie", {"5", "345"}}, {"Życie bez śmierci", {"12345678", "3"}},
    };
    for (const auto& [name, rule] : expected)
        EXPECT_EQ(byName[name], rule) << name;
}

TEST(ShippedShapes, EveryListedShapeLoadsAndEveryShapeIsListed)
{
    const auto entries = Shapes();
    EXPECT_GE(entries.size(), 20u);
    ExpectUniqueNames(entries);
    std::set<std::string> listed;
    for (const CatalogueEntry& e : entries) {
        ASSERT_GE(e.Fields.size(), 2u) << e.DisplayName;
        listed.insert(DecodeField(e.Fields[1], TextEncoding::Windows1250));
        ShapePreview preview;
        ASSERT_NO_THROW(preview = LoadShipped(e.Fields[1])) << e.DisplayName;
        EXPECT_TRUE(preview.ShapeWidth >= 1 && preview.ShapeWidth <= 48) << e.DisplayName;
        EXPECT_TRUE(preview.ShapeHeight >= 1 && preview.ShapeHeight <= 48) << e.DisplayName;
        EXPECT_FALSE(LivePreviewCells(preview).empty()) << e.DisplayName;
    }
    for (const auto& file : std::filesystem::directory_iterator(DataDir + "/shapes"))
        EXPECT_TRUE(listed.count(file.path().filename().string())) << "not listed: " << file.path();
}

TEST(ShippedShapes, GliderIsTheDefaultShape)
{
    const ShapePreview glider = LoadShipped("glider.shp");
    EXPECT_EQ(LivePreviewCells(glider), (CellSet{{24, 23}, {25, 24}, {23, 25}, {24, 25}, {25, 25}}));
}

enum class Kind {
    StillLife,  // unchanged after one generation
    Oscillator, // back in phase after period generations, not before
    Spaceship,  // the same shape moved by (dx, dy) after period generations
    DiesOut,    // no cell left after exactly period generations
    GliderGun,  // recurs every 30 generations, five cells (a glider) richer
    Methuselah, // outgrows a 64 x 64 board: only its cells are checked
};

struct Evolution {
    const char* File;
    Kind Behaviour;
    int Cells;
    int Period = 0;
    int Dx = 0;
    int Dy = 0;
};

const Evolution Evolutions[] = {
    {"glider.shp", Kind::Spaceship, 5, 4, 1, 1},  {"lwss.shp", Kind::Spaceship, 9, 4, -2, 0},
    {"mwss.shp", Kind::Spaceship, 11, 4, -2, 0},  {"hwss.shp", Kind::Spaceship, 13, 4, -2, 0},
    {"blinker.shp", Kind::Oscillator, 3, 2},      {"toad.shp", Kind::Oscillator, 6, 2},
    {"beacon.shp", Kind::Oscillator, 8, 2},       {"clock.shp", Kind::Oscillator, 6, 2},
    {"pulsar.shp", Kind::Oscillator, 48, 3},      {"octagon2.shp", Kind::Oscillator, 16, 5},
    {"figure8.shp", Kind::Oscillator, 18, 8},     {"kok.shp", Kind::Oscillator, 48, 8},
    {"tumbler.shp", Kind::Oscillator, 22, 14},    {"pentadecathlon.shp", Kind::Oscillator, 12, 15},
    {"block.shp", Kind::StillLife, 4, 1},         {"beehive.shp", Kind::StillLife, 6, 1},
    {"loaf.shp", Kind::StillLife, 7, 1},          {"łódka.shp", Kind::StillLife, 5, 1},
    {"tub.shp", Kind::StillLife, 4, 1},           {"pond.shp", Kind::StillLife, 8, 1},
    {"diehard.shp", Kind::DiesOut, 7, 130},       {"rpentomino.shp", Kind::Methuselah, 5},
    {"acorn.shp", Kind::Methuselah, 7},           {"gosper.shp", Kind::GliderGun, 36, 30},
    {"statek.rle", Kind::StillLife, 6, 1},        {"trojbiegun.rle", Kind::Oscillator, 10, 2},
    {"piheptomino.rle", Kind::Methuselah, 7},     {"barka.cells", Kind::StillLife, 6, 1},
    {"dluga_lodka.cells", Kind::StillLife, 7, 1}, {"dwubiegun.cells", Kind::Oscillator, 8, 2},
};

CellSet LiveBoardCells(const CLifeSimulation& engine)
{
    CellSet live;
    for (int row = 0; row <= engine.GetHeight() + 1; ++row)
        for (int column = 0; column <= engine.GetWidth() + 1; ++column)
            if (engine.CellAt(column, row) != 0)
                live.insert({column, row});
    return live;
}

// The cells moved so that the shape touches column 0 and row 0.
CellSet Normalised(const CellSet& cells)
{
    if (cells.empty())
        return cells;
    int left = cells.begin()->first;
    int top = cells.begin()->second;
    for (auto [column, row] : cells) {
        left = std::min(left, column);
        top = std::min(top, row);
    }
    return Shifted(cells, -left, -top);
}

CellSet Within(const CellSet& cells, const CellSet& box)
{
    int left = 1000, top = 1000, right = -1, bottom = -1;
    for (auto [column, row] : box) {
        left = std::min(left, column);
        top = std::min(top, row);
        right = std::max(right, column);
        bottom = std::max(bottom, row);
    }
    CellSet inside;
    for (auto [column, row] : cells)
        if (column >= left && column <= right && row >= top && row <= bottom)
            inside.insert({column, row});
    return inside;
}

void Advance(CLifeSimulation& engine, int generations)
{
    for (int g = 0; g < generations; ++g)
        engine.NextGeneration();
}

void ExpectPeriodic(CLifeSimulation& engine, const Evolution& e)
{
    const CellSet start = LiveBoardCells(engine);
    for (int g = 1; g < e.Period; ++g) {
        engine.NextGeneration();
        EXPECT_NE(Normalised(LiveBoardCells(engine)), Normalised(start)) << e.File << " repeats at " << g;
    }
    engine.NextGeneration();
    EXPECT_EQ(LiveBoardCells(engine), Shifted(start, e.Dx, e.Dy)) << e.File;
}

void ExpectEvolution(CLifeSimulation& engine, const Evolution& e)
{
    switch (e.Behaviour) {
    case Kind::StillLife:
    case Kind::Oscillator:
    case Kind::Spaceship: ExpectPeriodic(engine, e); break;
    case Kind::DiesOut:
        Advance(engine, e.Period - 1);
        EXPECT_FALSE(LiveBoardCells(engine).empty()) << e.File;
        engine.NextGeneration();
        EXPECT_TRUE(LiveBoardCells(engine).empty()) << e.File;
        break;
    case Kind::GliderGun: {
        const CellSet gun = LiveBoardCells(engine);
        for (int glider = 1; glider <= 2; ++glider) {
            Advance(engine, e.Period);
            const CellSet now = LiveBoardCells(engine);
            EXPECT_EQ(Within(now, gun), gun) << e.File << " after " << glider << " periods";
            EXPECT_EQ(now.size(), gun.size() + 5u * static_cast<unsigned>(glider)) << e.File;
        }
        break;
    }
    case Kind::Methuselah: break;
    }
}

TEST(ShippedShapes, EveryShapeEvolvesAsThePatternItNames)
{
    for (const CatalogueEntry& entry : Shapes()) {
        const std::string file = DecodeField(entry.Fields.at(1), TextEncoding::Windows1250);
        const auto e = std::find_if(std::begin(Evolutions), std::end(Evolutions),
                                    [&](const Evolution& x) { return file == x.File; });
        ASSERT_NE(e, std::end(Evolutions)) << "no evolution check for " << file;

        CLifeSimulation engine(64, 64); // rules 23/3
        StampPreview(LoadShipped(entry.Fields[1]), engine.GetBoard(), 64, 64, 31, 31);
        ASSERT_EQ(LiveBoardCells(engine).size(), static_cast<std::size_t>(e->Cells)) << file;
        ExpectEvolution(engine, *e);
    }
}

} // namespace
