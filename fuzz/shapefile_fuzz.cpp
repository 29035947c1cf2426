// Fuzzes the shape-file reader and the stamp: arbitrary bytes are read as a
// shape file into the 48 x 48 preview, which is then stamped onto a 64 x 64
// board at a click position taken from the input.
//
// Input layout: byte 0 the clicked column, byte 1 the clicked row (each taken
// modulo 64, as a click on the board can only give 0 to 63), byte 2 seeds the
// board's content before the stamp; the rest is the shape file.
//
// Invariants: the only error is the documented read error (platform::Error),
// after which the preview is empty; the preview's border stays dead, every
// cell holds 0 to 4, live cells lie in the shape's place and are no more than
// the asterisks of the file; the stamp writes only interior cells, never
// kills one, adds no more live cells than the preview has, and a second
// identical stamp changes nothing.

#include "Errors.h"
#include "FuzzSupport.h"
#include "LifeSimulation.h"
#include "Random.h"
#include "ShapeLoader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr std::int32_t PreviewSide = 48;
constexpr std::int32_t BoardSide = 64;
constexpr std::size_t HeaderBytes = 3;

std::size_t CellIndex(std::int32_t side, std::int32_t column, std::int32_t row)
{
    return static_cast<std::size_t>(column + row * (side + 2));
}

bool OnBorder(std::int32_t side, std::int32_t column, std::int32_t row)
{
    return column == 0 || row == 0 || column == side + 1 || row == side + 1;
}

// Checks the layout shared by preview and board: the right size, the border
// dead, every cell 0 to 4. Returns the number of live cells.
std::size_t CheckBoard(const LSArray_t& cells, std::int32_t side)
{
    const auto span = static_cast<std::size_t>(side + 2);
    FUZZ_CHECK(cells.size() == span * span);
    std::size_t live = 0;
    for (std::int32_t row = 0; row <= side + 1; ++row) {
        for (std::int32_t column = 0; column <= side + 1; ++column) {
            const std::uint8_t cell = cells[CellIndex(side, column, row)];
            FUZZ_CHECK(cell <= 4);
            FUZZ_CHECK(cell == 0 || !OnBorder(side, column, row));
            live += cell != 0;
        }
    }
    return live;
}

// Fills a preview with live cells everywhere, border included, so that a
// load that does not clear what was there before shows.
ShapePreview SoiledPreview()
{
    ShapePreview state;
    state.Preview.SetLength(CellIndex(PreviewSide, 0, PreviewSide + 2));
    for (std::size_t i = 0; i < state.Preview.size(); ++i)
        state.Preview[i] = static_cast<std::uint8_t>(1 + i % 4);
    state.ShapeWidth = state.ShapeHeight = 7;
    state.ShapeLeft = state.ShapeTop = 3;
    return state;
}

void CheckShapeInPlace(const ShapePreview& state)
{
    for (std::int32_t row = 1; row <= PreviewSide; ++row) {
        for (std::int32_t column = 1; column <= PreviewSide; ++column) {
            if (state.Preview[CellIndex(PreviewSide, column, row)] == 0)
                continue;
            const std::int64_t shapeColumn = std::int64_t{column} - state.ShapeLeft;
            const std::int64_t shapeRow = std::int64_t{row} - state.ShapeTop;
            FUZZ_CHECK(shapeColumn >= 0 && shapeColumn < state.ShapeWidth);
            FUZZ_CHECK(shapeRow >= 0 && shapeRow < state.ShapeHeight);
        }
    }
}

// A board whose interior holds a pattern chosen by the seed: some dead, some
// live cells of every colour, the border dead.
LSArray_t SeededBoard(std::uint8_t seed)
{
    LSArray_t board(CellIndex(BoardSide, 0, BoardSide + 2));
    std::uint32_t x = seed * 2654435761u + 1u;
    for (std::int32_t row = 1; row <= BoardSide; ++row) {
        for (std::int32_t column = 1; column <= BoardSide; ++column) {
            x = x * 1103515245u + 12345u;
            const std::uint32_t pick = (x >> 16) % 8;
            board[CellIndex(BoardSide, column, row)] = static_cast<std::uint8_t>(pick <= 4 ? pick : 0);
        }
    }
    return board;
}

void CheckStamp(const ShapePreview& state, std::size_t previewLive, std::int32_t column, std::int32_t row,
                std::uint8_t seed)
{
    LSArray_t board = SeededBoard(seed);
    LSArray_t before(board.size());
    std::memcpy(before.data(), board.data(), board.size());
    const std::size_t liveBefore = CheckBoard(board, BoardSide);

    StampPreview(state, board, BoardSide, BoardSide, column, row);
    const std::size_t liveAfter = CheckBoard(board, BoardSide);
    for (std::size_t i = 0; i < board.size(); ++i)
        FUZZ_CHECK(before[i] == 0 || board[i] != 0);
    FUZZ_CHECK(liveAfter >= liveBefore && liveAfter - liveBefore <= previewLive);

    LSArray_t once(board.size());
    std::memcpy(once.data(), board.data(), board.size());
    StampPreview(state, board, BoardSide, BoardSide, column, row);
    FUZZ_CHECK(std::memcmp(once.data(), board.data(), board.size()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::MemoryFile file;
    if (size < HeaderBytes)
        return 0;
    const std::int32_t column = data[0] % BoardSide;
    const std::int32_t row = data[1] % BoardSide;
    const std::uint8_t seed = data[2];
    const std::string_view shape(reinterpret_cast<const char*>(data + HeaderBytes), size - HeaderBytes);
    file.Write(data + HeaderBytes, size - HeaderBytes);

    // The colours are random; a fixed seed makes every run repeatable.
    platform::RandSeed(0);
    ShapePreview state = SoiledPreview();
    bool failed = false;
    try {
        LoadPattern(state, file.Path(), PatternFormat::Shape);
    } catch (const platform::Error&) {
        failed = true;
    }

    const std::size_t previewLive = CheckBoard(state.Preview, PreviewSide);
    if (failed)
        FUZZ_CHECK(previewLive == 0);
    CheckShapeInPlace(state);
    FUZZ_CHECK(previewLive <= static_cast<std::size_t>(std::count(shape.begin(), shape.end(), '*')));

    CheckStamp(state, previewLive, column, row, seed);
    return 0;
}
