#pragma once
// Checks shared by the harnesses of the pattern readers: the layout of the
// preview board after a load, and a reference of the cells a pattern holds,
// read the simple way from the whole input in memory.

#include "Errors.h"
#include "FuzzSupport.h"
#include "Random.h"
#include "ShapeLoader.h"
#include "ShapePreview.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzzsupport {

constexpr std::int32_t PreviewSide = 48;

using Cells = std::set<std::pair<std::int64_t, std::int64_t>>; // (column, row) of the shape

// A preview soiled everywhere, border included, so that a load that does
// not clear what was there before shows.
inline ShapePreview SoiledPreview()
{
    ShapePreview state;
    state.Preview.SetLength(static_cast<std::size_t>((PreviewSide + 2) * (PreviewSide + 2)));
    for (std::size_t i = 0; i < state.Preview.size(); ++i)
        state.Preview[i] = static_cast<std::uint8_t>(1 + i % 4);
    state.ShapeWidth = state.ShapeHeight = 7;
    state.ShapeLeft = state.ShapeTop = 3;
    return state;
}

// Checks the preview's layout (size, dead border, cells 0 to 4, live cells
// inside the shape's box) and gives its live cells counted from the shape's
// first column and row.
inline Cells CheckPreview(const ShapePreview& state)
{
    const auto span = static_cast<std::size_t>(PreviewSide + 2);
    FUZZ_CHECK(state.Preview.size() == span * span);
    Cells live;
    for (std::int32_t row = 0; row <= PreviewSide + 1; ++row) {
        for (std::int32_t column = 0; column <= PreviewSide + 1; ++column) {
            const std::uint8_t cell =
                state.Preview[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * span];
            FUZZ_CHECK(cell <= 4);
            if (cell == 0)
                continue;
            FUZZ_CHECK(column >= 1 && column <= PreviewSide && row >= 1 && row <= PreviewSide);
            const std::int64_t shapeColumn = std::int64_t{column} - state.ShapeLeft;
            const std::int64_t shapeRow = std::int64_t{row} - state.ShapeTop;
            FUZZ_CHECK(shapeColumn >= 0 && shapeColumn < state.ShapeWidth);
            FUZZ_CHECK(shapeRow >= 0 && shapeRow < state.ShapeHeight);
            live.insert({shapeColumn, shapeRow});
        }
    }
    return live;
}

// What a reader made of one input: the preview it left, whether it threw,
// and the live cells CheckPreview found in it.
struct Loaded {
    ShapePreview State;
    bool Failed = false;
    Cells Live;
};

// Writes the input to a file and loads it as the format into a soiled
// preview, from a fixed seed so that a run can be replayed.
inline Loaded LoadWith(PatternFormat format, const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    file.Write(data, size);
    platform::RandSeed(0);
    Loaded loaded;
    loaded.State = SoiledPreview();
    try {
        LoadPattern(loaded.State, file.Path(), format);
    } catch (const platform::Error&) {
        loaded.Failed = true;
    }
    loaded.Live = CheckPreview(loaded.State);
    return loaded;
}

// The cells of a shape that fall into the preview's interior where the
// state places the shape.
inline Cells Visible(const Cells& cells, const ShapePreview& state)
{
    Cells visible;
    for (auto [column, row] : cells) {
        const std::int64_t c = column + state.ShapeLeft;
        const std::int64_t r = row + state.ShapeTop;
        if (c >= 1 && c <= PreviewSide && r >= 1 && r <= PreviewSide)
            visible.insert({column, row});
    }
    return visible;
}

// The text with every line end (CR, LF or CR LF) made one LF, as the readers
// take them.
inline std::string WithLineFeeds(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The text divided at LF, each line without its LF.
inline std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

} // namespace fuzzsupport
