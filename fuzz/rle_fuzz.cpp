// Fuzzes the RLE pattern reader with arbitrary bytes as a pattern file.
//
// Invariants: the only error is the documented read error (platform::Error),
// after which the preview is empty and the shape numbers are 0; the preview's
// border stays dead, every cell holds 0 to 4 and live cells lie in the
// shape's box; the header's numbers are the shape's size; and a pattern
// that loads and fits holds exactly the live cells a plain decoding of the
// runs gives, cut to the preview.

#include "PreviewChecks.h"
#include "ShapeLoader.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

using fuzzsupport::Cells;

// Lines before the header that do not count: empty or blank ones, and
// comments; blanks are spaces and tabs, and a CR ends what counts of a line.
bool Skipped(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#' || line[first] == '\r';
}

// A shape's sides are at most 2^31 - 1 cells, so a run of 2^31 cells or
// more reaches past any of them: counts and columns stop growing there,
// which keeps them from overflowing. The reader refuses a longer count in
// what it reads, but the decoding here goes on past the rows it reads (up
// to the header's height), where any digits may follow.
constexpr std::int64_t PastAnyShape = std::int64_t{1} << 31;

// The live cells of the runs from begin on, within width x height, read
// the simple way: up to the closing ! or the first row past height.
Cells DecodeRuns(std::string_view text, std::size_t begin, std::int64_t width, std::int64_t height)
{
    Cells cells;
    std::int64_t row = 0, column = 0, count = 0;
    bool hasCount = false;
    for (std::size_t i = begin; i < text.size() && row < height; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            count = std::min(count * 10 + (c - '0'), PastAnyShape);
            hasCount = true;
            continue;
        }
        const std::int64_t n = hasCount ? count : 1;
        if (c == 'o')
            for (std::int64_t k = column; k < column + n && k < width; ++k)
                cells.insert({k, row});
        if (c == 'b' || c == 'o')
            column = std::min(column + n, PastAnyShape);
        else if (c == '$')
            row += n, column = 0;
        else if (c == '!')
            break;
        if (c == 'b' || c == 'o' || c == '$') {
            count = 0;
            hasCount = false;
        }
    }
    // Rows past the height are not the shape's.
    Cells inside;
    for (auto cell : cells)
        if (cell.second < height)
            inside.insert(cell);
    return inside;
}

void CheckAgainstReference(std::string_view text, const ShapePreview& state, const Cells& live)
{
    const std::vector<std::string_view> lines = fuzzsupport::LinesOf(text);
    std::size_t header = 0, offset = 0;
    while (header < lines.size() && Skipped(lines[header])) {
        offset += lines[header].size() + 1;
        ++header;
    }
    FUZZ_CHECK(header < lines.size());
    const std::string line(lines[header]);
    std::int64_t width = -1, height = -1;
    FUZZ_CHECK(std::sscanf(line.c_str(), " x = %" SCNd64 " , y = %" SCNd64, &width, &height) == 2);
    FUZZ_CHECK(state.ShapeWidth == width && state.ShapeHeight == height);
    if (state.ShapeLeft < 0 || state.ShapeTop < 0) {
        FUZZ_CHECK(live.empty());
        return;
    }
    const std::size_t body = std::min(text.size(), offset + lines[header].size() + 1);
    FUZZ_CHECK(live == fuzzsupport::Visible(DecodeRuns(text, body, width, height), state));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fuzzsupport::Loaded loaded = fuzzsupport::LoadWith(PatternFormat::Rle, data, size);
    const ShapePreview& state = loaded.State;
    const bool failed = loaded.Failed;
    const Cells& live = loaded.Live;
    if (failed) {
        FUZZ_CHECK(live.empty());
        FUZZ_CHECK(state.ShapeWidth == 0 && state.ShapeHeight == 0 && state.ShapeLeft == 0 && state.ShapeTop == 0);
        return 0;
    }
    CheckAgainstReference(text, state, live);
    return 0;
}
