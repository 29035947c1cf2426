/*
 * Turns a text shape into coloured cells of a bordered preview grid and stamps that grid onto a
 * board. Loading clears the preview, parses two header numbers, works out the centred start and
 * then reads the rows character by character, sending each asterisk through one function that
 * checks bounds and picks the colour. The shape's size and start stay in the ShapePreview, where
 * stamping later uses them to find its source cells. Preview and board are both flat arrays with a
 * border cell on either side, so a row spans the interior width plus 2. Finding the file's path is
 * a separate step that touches no preview.
 */
#include "ShapeFile.h"

#include "CodePage.h"
#include "DataStream.h"
#include "DataPath.h"
#include "Errors.h"
#include "Random.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int EndOfFile = platform::DataStream::End;
constexpr int CtrlZ = 26;
constexpr std::size_t MaxNumberLength = 32;

// A shape file is read forward, so that only the part that matters is ever
// in memory. A Ctrl-Z met where it counts as the end of the file stops the
// stream; from then on it reports its end.
using ShapeStream = platform::DataStream;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::uint32_t HexValue(char c)
{
    if (c <= '9')
        return static_cast<std::uint32_t>(c - '0');
    // Setting bit 0x20 makes an upper-case letter lower case: 'F' (0x46) becomes 'f' (0x66), which
    // gives 5 + 10 = 15. The character must have passed IsHexDigit.
    return static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
}

// One to eight hex digits, taken as a 32-bit two's-complement value.
std::optional<std::int32_t> ParseHex(std::string_view digits, bool negative)
{
    if (digits.empty() || digits.size() > 8
        || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits)
        value = value << 4 | HexValue(c);
    // Unsigned negation wraps by definition, so "-$1" becomes 0xFFFFFFFF and is returned as -1,
    // while negating a signed 0x80000000 would overflow.
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after every digit, so value is at most ten times the limit plus 9 and a long run
        // of digits cannot overflow 64 bits.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// A header number: an optional sign, then decimal digits, or one of the
// prefixes $, x, X, 0x, 0X and hex digits.
std::optional<std::int32_t> ParseNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign is already gone, so "-0x10" gives -16. A prefix with no digits after it is refused
    // by ParseHex.
    if (text.starts_with("0x") || text.starts_with("0X"))
        return ParseHex(text.substr(2), negative);
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return ParseHex(text.substr(1), negative);
    return ParseDecimal(text, negative);
}

// An empty Text with Valid true means that no number was found, which counts as 0. Text is kept so
// that an invalid number can be quoted in the error.
struct HeaderNumber {
    std::int32_t Value = 0;
    bool Valid = true;
    std::string Text;
};

// Skips blanks and reads the next run of at most 32 printable characters.
// The end of the file, or a Ctrl-Z, before the run gives 0.
HeaderNumber ReadHeaderNumber(ShapeStream& stream)
{
    int c = stream.Peek();
    while (c != EndOfFile && c <= ' ') {
        // Ctrl-Z (26) is below the blank (32), so without this test it would be skipped like white
        // space and the reading would go on past it.
        if (c == CtrlZ) {
            stream.Stop();
            return {};
        }
        stream.Get();
        c = stream.Peek();
    }
    HeaderNumber number;
    // Peeking first leaves the character that ends the run in the stream. The line break after the
    // height must still be there when LoadShapeFile skips the rest of the header line.
    while (number.Text.size() < MaxNumberLength && (c = stream.Peek()) > ' ')
        number.Text += static_cast<char>(stream.Get());
    if (number.Text.empty())
        return number;
    const auto value = ParseNumber(number.Text);
    number.Valid = value.has_value();
    number.Value = value.value_or(0);
    return number;
}

[[noreturn]] void ThrowInvalidNumber(const std::string& path, const std::string& text)
{
    throw platform::InOutError(path, "nieprawidłowa liczba \u201E" + platform::Cp1250ToUtf8(text)
                                         + "\u201D w nagłówku");
}

std::size_t PreviewSize(const ShapePreview& state)
{
    // The 2 is the border. A negative interior counts as 0, so the array holds at least 2 by 2
    // cells.
    const auto columns = static_cast<std::size_t>(std::max(state.PreviewWidth, 0) + 2);
    const auto rows = static_cast<std::size_t>(std::max(state.PreviewHeight, 0) + 2);
    return columns * rows;
}

} // namespace

void ClearPreview(ShapePreview& state)
{
    if (state.Preview.size() != PreviewSize(state))
        state.Preview.SetLength(PreviewSize(state));
    std::fill_n(state.Preview.data(), state.Preview.size(), std::uint8_t{0});
    state.ShapeWidth = state.ShapeHeight = state.ShapeLeft = state.ShapeTop = 0;
}

std::int32_t CentredStart(std::int32_t previewCells, std::int32_t shapeCells)
{
    // With an interior of 48, a shape of 3 starts at 45 / 2 + 1 = 23. Division rounds towards
    // zero: 49 gives 1, 51 gives 0 (the first cell falls on the border) and 52 gives -1, which
    // LoadShapeFile takes as too large.
    const std::int64_t start = (std::int64_t{previewCells} - shapeCells) / 2 + 1;
    return static_cast<std::int32_t>(start);
}

void SetShapeCell(ShapePreview& state, std::int32_t column, std::int32_t row)
{
    // This test does the cutting for shapes larger than the interior, and it keeps the border
    // cells dead.
    if (column < 1 || column > state.PreviewWidth || row < 1 || row > state.PreviewHeight)
        return;
    // The array must have the size ClearPreview gives it. With an interior width of 48 a row takes
    // 50 entries, so cell (1, 1) is entry 51.
    const auto index = static_cast<std::size_t>(column)
                       + static_cast<std::size_t>(row) * static_cast<std::size_t>(state.PreviewWidth + 2);
    state.Preview[index] = static_cast<std::uint8_t>(platform::Random(4) + 1);
}

namespace {

// Reads one row line. Only the first ShapeWidth characters count; a lone CR
// takes no column; a Ctrl-Z ends the row and the file.
void ReadRow(ShapeStream& stream, ShapePreview& state, std::int32_t row)
{
    std::int32_t column = 0;
    while (column < state.ShapeWidth) {
        const int c = stream.Get();
        // The line break has been consumed here, so this must return rather than reach the skip
        // below, which would swallow the next row.
        if (c == EndOfFile || c == '\n')
            return;
        if (c == CtrlZ) {
            stream.Stop();
            return;
        }
        if (c == '\r') {
            if (stream.Peek() == '\n') {
                stream.Get();
                return;
            }
            continue;
        }
        if (c == '*')
            SetShapeCell(state, state.ShapeLeft + column, state.ShapeTop + row);
        ++column;
    }
    // Reached once ShapeWidth characters are taken, with the line break still ahead. For a width
    // of 3, "*.*abc" sets two cells and drops "abc"; a width of 0 or less drops the whole line.
    stream.SkipLineOrStopAt(CtrlZ);
}

void ReadRows(ShapeStream& stream, ShapePreview& state)
{
    for (std::int32_t row = 0; row < state.ShapeHeight && !stream.AtEnd(); ++row) {
        // Rows below the interior cannot show; the rest of the file is not read.
        if (state.ShapeTop + row > state.PreviewHeight)
            return;
        if (stream.Peek() == CtrlZ)
            return;
        ReadRow(stream, state, row);
    }
}

} // namespace

std::string FindShapeFile(const std::string& cataloguePath, std::string_view field, TextEncoding encoding)
{
    std::vector<std::string> beside;
    if (!cataloguePath.empty())
        beside.push_back(std::filesystem::path(cataloguePath).parent_path().string());
    const std::string decoded = ShapeDirectory + FieldToFileName(field, encoding);
    const std::string raw = ShapeDirectory + std::string(field);
    // The name as stored in the field is tried only when the decoded one is not found. If neither
    // exists, the final call below is made with the decoded name.
    if (raw != decoded && platform::LookUpDataFile(decoded, beside).Path.empty()) {
        platform::DataFileLookup found = platform::LookUpDataFile(raw, beside);
        if (!found.Path.empty())
            return std::move(found.Path);
    }
    return platform::FindDataFile(decoded, beside);
}

void LoadShapeFile(ShapePreview& state, const std::string& path)
{
    ClearPreview(state);
    ShapeStream stream(path);

    // Both numbers are read before either is checked, and an invalid width is reported first. An
    // empty file gives 0 by 0 and loads as an empty shape.
    const HeaderNumber width = ReadHeaderNumber(stream);
    const HeaderNumber height = ReadHeaderNumber(stream);
    if (!width.Valid)
        ThrowInvalidNumber(path, width.Text);
    if (!height.Valid)
        ThrowInvalidNumber(path, height.Text);
    // Set before the rows are read, because ReadRow and ReadRows take their limits from these
    // fields.
    state.ShapeWidth = width.Value;
    state.ShapeHeight = height.Value;
    stream.SkipLine();

    state.ShapeLeft = CentredStart(state.PreviewWidth, state.ShapeWidth);
    state.ShapeTop = CentredStart(state.PreviewHeight, state.ShapeHeight);
    // The shape's size and its negative start remain set here, though no cell is.
    if (state.ShapeLeft < 0 || state.ShapeTop < 0)
        return;
    ReadRows(stream, state);
}

namespace {

// The preview cell at (column, row); a position outside the preview board is
// a dead cell.
std::uint8_t PreviewCell(const ShapePreview& state, std::int64_t column, std::int64_t row)
{
    if (column < 0 || column > std::int64_t{state.PreviewWidth} + 1 || row < 0
        || row > std::int64_t{state.PreviewHeight} + 1)
        return 0;
    const auto index = static_cast<std::size_t>(column + row * (std::int64_t{state.PreviewWidth} + 2));
    return index < state.Preview.size() ? state.Preview[index] : 0;
}

} // namespace

void StampPreview(const ShapePreview& state, LSArray_t cells, std::int32_t width,
                  std::int32_t height, std::int32_t column, std::int32_t row)
{
    if (cells.empty())
        return;
    // 64-bit, so that no shape size or click position can overflow.
    const std::int64_t halfWidth = state.ShapeWidth / 2;
    const std::int64_t halfHeight = state.ShapeHeight / 2;
    const std::int64_t firstColumn = std::max<std::int64_t>(0, column - halfWidth);
    // A width of 5 gives a half of 2 and covers column - 2 to column + 2. A width of 4 covers the
    // same five columns; the last lies beyond the shape.
    const std::int64_t lastColumn = std::min<std::int64_t>(width - 1, column + halfWidth);
    const std::int64_t firstRow = std::max<std::int64_t>(0, row - halfHeight);
    const std::int64_t lastRow = std::min<std::int64_t>(height - 1, row + halfHeight);
    const std::int64_t stride = std::int64_t{width} + 2;

    for (std::int64_t i = firstRow; i <= lastRow; ++i) {
        for (std::int64_t j = firstColumn; j <= lastColumn; ++j) {
            const std::uint8_t source = PreviewCell(state, state.ShapeLeft + j - firstColumn,
                                                    state.ShapeTop + i - firstRow);
            // Dead preview cells are skipped, so a stamp adds to what is on the board and erases
            // nothing.
            if (source < 1 || source > 4)
                continue;
            // Column and row count from 0 here, and the 1 added to each steps over the border: on
            // a board 10 wide, cell (0, 0) is entry 13.
            const auto index = static_cast<std::size_t>((j + 1) + (i + 1) * stride);
            if (index < cells.size())
                cells[index] = source;
        }
    }
}
