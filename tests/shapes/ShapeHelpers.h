#pragma once
// Reading a loaded preview back in tests, and the scratch folder the tests
// load their files from.

#include "ScratchFolder.h"
#include "ShapePreview.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>

using CellSet = std::set<std::pair<int, int>>; // (column, row)

inline std::uint8_t PreviewAt(const ShapePreview& p, int column, int row)
{
    return p.Preview[static_cast<std::size_t>(column + row * (p.PreviewWidth + 2))];
}

// The live cells of the whole preview board, border included.
inline CellSet LivePreviewCells(const ShapePreview& p)
{
    CellSet live;
    for (int row = 0; row <= p.PreviewHeight + 1; ++row)
        for (int column = 0; column <= p.PreviewWidth + 1; ++column)
            if (PreviewAt(p, column, row) != 0)
                live.insert({column, row});
    return live;
}

// The same cells moved by (dx, dy).
inline CellSet Shifted(const CellSet& cells, int dx, int dy)
{
    CellSet moved;
    for (auto [column, row] : cells)
        moved.insert({column + dx, row + dy});
    return moved;
}

// A test run in a scratch working directory holding an empty "shapes"
// folder, as the programs expect.
class ShapesFolderTest : public ::testing::Test, public ScratchFolder {
protected:
    ShapesFolderTest() { MakeFolder("shapes"); }
};
