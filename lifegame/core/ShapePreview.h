#pragma once
// The shape tool's preview board: the model that holds the pattern a reader
// gave, centred, and stamping the previewed shape onto a board.

#include "LifeSimulation.h"
#include "Pattern.h"

#include <cstdint>
#include <string>

// The shape tool's preview: a board of PreviewWidth x PreviewHeight interior
// cells holding the last shape loaded, and where that shape lies in it.
struct ShapePreview {
    std::int32_t PreviewWidth = 48;
    std::int32_t PreviewHeight = 48;
    // Preview cell of the shape's first column and first row.
    std::int32_t ShapeLeft = 0;
    std::int32_t ShapeTop = 0;
    // W and H as read from the shape file.
    std::int32_t ShapeWidth = 0;
    std::int32_t ShapeHeight = 0;
    // (PreviewWidth + 2) x (PreviewHeight + 2) bytes, laid out like any board.
    LSArray_t Preview;
    // What the user calls the shape, in UTF-8: the catalogue's name, or what
    // the tool says of a pasted pattern; empty while the preview is empty.
    std::string Name;
};

// Clears the preview and the four shape numbers; sizes the preview to fit
// PreviewWidth and PreviewHeight if it is not yet.
void ClearPreview(ShapePreview& state);

// The interior the readers centre a pattern in for this preview.
PatternArea PreviewArea(const ShapePreview& state);

// Whether the pattern fits the preview whole, so that the shape tool can
// show it and a press stamp all of it.
bool FitsPreview(const ShapePreview& state, const Pattern& pattern);

// Shows the pattern in the preview, through PlacePattern: centred, a
// pattern of 49 to 51 cells cut to the interior, one too large to centre
// left out without an error (the preview empty), live cells without a
// colour coloured at random. The shape numbers become the pattern's size and
// where it lies.
void ShowInPreview(ShapePreview& state, const Pattern& pattern);

// Clears the preview at once, and again on every way out but a successful
// read, so that a file that fails to load leaves it empty.
class ClearOnFailure {
public:
    explicit ClearOnFailure(ShapePreview& state) : state_(state) { ClearPreview(state_); }
    ~ClearOnFailure()
    {
        if (!done_)
            ClearPreview(state_);
    }
    ClearOnFailure(const ClearOnFailure&) = delete;
    ClearOnFailure& operator=(const ClearOnFailure&) = delete;
    void Done() { done_ = true; }

private:
    ShapePreview& state_;
    bool done_ = false;
};

// Stamps the previewed shape onto a board of width x height interior cells so
// that the cell (column, row), counted from 0, gets the shape's middle cell;
// near the left and top edges the shape is moved in, near the right and
// bottom edges it is cut. Only live shape cells are copied, with their
// colours, and only interior board cells are written. An empty board handle
// does nothing.
void StampPreview(const ShapePreview& state, const LSArray_t& cells, std::int32_t width, std::int32_t height,
                  std::int32_t column, std::int32_t row);
