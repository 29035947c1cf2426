// Fuzzes opening a board file with arbitrary bytes as the file (its name has
// no extension, so the content chooses the format: RLE, plaintext, Life
// 1.05 or 1.06, macrocell, any of them gzip-compressed).
//
// Invariants: the only error is the documented one (platform::Error); a file
// that opens gives a board whose border is dead and whose cells hold 0 to 4,
// with the counters 0; and what Save then writes opens again to the very
// same board, colours, rules and edges.

#include "BoardFile.h"
#include "FuzzSupport.h"
#include "LifeSimulation.h"
#include "Random.h"

#include "Errors.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t Side = 64;

std::vector<std::uint8_t> Cells(const CLifeSimulation& engine)
{
    std::vector<std::uint8_t> cells;
    for (std::int32_t row = 0; row <= Side + 1; ++row)
        for (std::int32_t column = 0; column <= Side + 1; ++column) {
            const std::uint8_t cell = engine.CellAt(column, row);
            const bool border = row == 0 || column == 0 || row == Side + 1 || column == Side + 1;
            FUZZ_CHECK(cell <= 4);
            FUZZ_CHECK(cell == 0 || !border);
            cells.push_back(cell);
        }
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::MemoryFile file;
    static CLifeSimulation engine(Side, Side);
    file.Write(data, size);
    platform::RandSeed(0);
    OpenedBoard board;
    try {
        board = ReadBoardFile(file.Path(), Side, Side);
    } catch (const platform::Error&) {
        return 0;
    }
    SetBoard(engine, board);
    const std::vector<std::uint8_t> opened = Cells(engine);
    FUZZ_CHECK(engine.GetGeneration() == 0 && engine.GetBirths() == 0 && engine.GetDeaths() == 0);

    const std::string saved = BoardFileText(engine);
    file.Write(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size());
    CLifeSimulation again(Side, Side);
    again.SetWrapEdges(!engine.WrapEdges());
    SetBoard(again, ReadBoardFile(file.Path(), Side, Side));
    FUZZ_CHECK(Cells(again) == opened);
    FUZZ_CHECK(again.GetBirthRule() == engine.GetBirthRule() && again.GetSurviveRule() == engine.GetSurviveRule());
    FUZZ_CHECK(again.WrapEdges() == engine.WrapEdges());
    return 0;
}
