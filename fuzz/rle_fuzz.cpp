// Fuzzes the RLE pattern reader with arbitrary bytes as a pattern file.
//
// Invariants: the only error is the documented read error (platform::Error),
// after which the preview is empty and the shape numbers are 0; the preview's
// border stays dead, every cell holds 0 to 4 and live cells lie in the
// shape's box; and, against a plain decoding of the runs (line ends made
// LF): a header box too large to show is the shape's size with nothing read;
// otherwise the shape is the header's box grown to hold every live cell,
// none lost, and a pattern that loads and fits holds exactly those cells,
// cut to the preview.

#include "PreviewChecks.h"
#include "ShapeLoader.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>

namespace {

using fuzzsupport::Cells;

// A side of 52 or more cannot be centred in the preview of 48.
constexpr std::int64_t MaxShown = 51;

// Lines before the header that do not count: empty or blank ones, and
// comments; blanks are spaces and tabs.
bool Skipped(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

// The live cells of the runs from begin on, up to the closing !, the simple
// way; a live cell is o, A, x, y or z, a dead one b or '.'. The far column
// and row of the live cells go to right and bottom (-1 for none).
Cells DecodeRuns(std::string_view text, std::size_t begin, std::int64_t& right, std::int64_t& bottom)
{
    Cells cells;
    std::int64_t row = 0, column = 0, count = 0;
    bool hasCount = false;
    right = bottom = -1;
    for (std::size_t i = begin; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            count = count * 10 + (c - '0');
            hasCount = true;
            continue;
        }
        const std::int64_t n = hasCount ? count : 1;
        const bool live = c == 'o' || c == 'A' || c == 'x' || c == 'y' || c == 'z';
        if (live) {
            right = std::max(right, column + n - 1);
            bottom = std::max(bottom, row);
            // Only the cells of a shape that can show are kept.
            for (std::int64_t k = column; k < column + n && k <= MaxShown; ++k)
                cells.insert({k, row});
        }
        if (live || c == 'b' || c == '.')
            column += n;
        else if (c == '$')
            row += n, column = 0;
        else if (c == '!')
            break;
        else
            continue;
        count = 0;
        hasCount = false;
    }
    return cells;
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
    if (width > MaxShown || height > MaxShown) {
        FUZZ_CHECK(state.ShapeWidth == width && state.ShapeHeight == height);
        FUZZ_CHECK(live.empty());
        return;
    }
    const std::size_t body = std::min(text.size(), offset + lines[header].size() + 1);
    std::int64_t right = -1, bottom = -1;
    const Cells cells = DecodeRuns(text, body, right, bottom);
    // A header box of no cells holds none; live cells start at its corner.
    if (width == 0 || height == 0)
        width = height = 0;
    if (right >= 0) {
        width = std::max(width, right + 1);
        height = std::max(height, bottom + 1);
    }
    const bool tooLarge = width > MaxShown || height > MaxShown;
    // A size past 32 bits is given as 0 x 0.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    if (width > most || height > most)
        width = height = 0;
    FUZZ_CHECK(state.ShapeWidth == width && state.ShapeHeight == height);
    if (tooLarge) {
        FUZZ_CHECK(live.empty());
        return;
    }
    FUZZ_CHECK(live == fuzzsupport::Visible(cells, state));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzzsupport::WithLineFeeds({reinterpret_cast<const char*>(data), size});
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
