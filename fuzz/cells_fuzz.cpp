// Fuzzes the plaintext (.cells) pattern reader with arbitrary bytes as a
// pattern file.
//
// Invariants: the only error is the documented read error (platform::Error),
// after which the preview is empty and the shape numbers are 0; the preview's
// border stays dead, every cell holds 0 to 4 and live cells lie in the
// shape's box. Against a plain reading of the whole text, its line ends
// (CR, LF, CR LF) made LF: a file of . and O
// rows that fits loads with exactly its size and its O cells, cut to the
// preview; a refused file holds some other character; a file that loads
// empty without an error is empty or too large.

#include "PreviewChecks.h"
#include "ShapeLoader.h"

#include <algorithm>
#include <string>

namespace {

using fuzzsupport::Cells;

constexpr std::int64_t MaxShown = 51; // a side of 52 or more is left out

struct Reference {
    bool Valid = true; // only . and O in the rows
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    Cells Live;
};

Reference ReadPlainly(std::string_view text)
{
    Reference ref;
    std::int64_t row = 0;
    for (std::string_view line : fuzzsupport::LinesOf(text)) {
        if (!line.empty() && line.front() == '!')
            continue;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (line[k] == 'O')
                ref.Live.insert({static_cast<std::int64_t>(k), row});
            else if (line[k] != '.')
                ref.Valid = false;
        }
        ++row;
        if (!line.empty())
            ref.Height = row;
        ref.Width = std::max(ref.Width, static_cast<std::int64_t>(line.size()));
    }
    return ref;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fuzzsupport::Loaded loaded = fuzzsupport::LoadWith(PatternFormat::Plaintext, data, size);
    const ShapePreview& state = loaded.State;
    const bool failed = loaded.Failed;
    const Cells& live = loaded.Live;
    const Reference ref = ReadPlainly(fuzzsupport::WithLineFeeds(text));
    const bool fits = ref.Width <= MaxShown && ref.Height <= MaxShown;
    if (failed) {
        FUZZ_CHECK(live.empty());
        FUZZ_CHECK(state.ShapeWidth == 0 && state.ShapeHeight == 0 && state.ShapeLeft == 0 && state.ShapeTop == 0);
        FUZZ_CHECK(!ref.Valid);
        return 0;
    }
    if (ref.Valid && fits) {
        FUZZ_CHECK(state.ShapeWidth == ref.Width && state.ShapeHeight == ref.Height);
        FUZZ_CHECK(live == fuzzsupport::Visible(ref.Live, state));
    }
    if (live.empty() && state.ShapeWidth == 0 && state.ShapeHeight == 0)
        FUZZ_CHECK(ref.Height == 0 || !fits);
    return 0;
}
