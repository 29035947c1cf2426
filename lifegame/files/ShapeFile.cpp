#include "ShapeFile.h"

#include "CodePage.h"
#include "DataStream.h"
#include "Errors.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

constexpr int EndOfFile = platform::DataStream::End;
constexpr int CtrlZ = 26;
constexpr std::size_t MaxNumberLength = 32;

// A shape file is read forward, so that only the part that matters is ever
// in memory. A Ctrl-Z met where it counts as the end of the file stops the
// stream; from then on it reports its end.
using ShapeStream = platform::DataStream;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::uint32_t HexValue(char c)
{
    if (c <= '9')
        return static_cast<std::uint32_t>(c - '0');
    return static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
}

// One to eight hex digits, taken as a 32-bit two's-complement value.
std::optional<std::int32_t> ParseHex(std::string_view digits, bool negative)
{
    if (digits.empty() || digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits)
        value = value << 4 | HexValue(c);
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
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
    if (text.starts_with("0x") || text.starts_with("0X"))
        return ParseHex(text.substr(2), negative);
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return ParseHex(text.substr(1), negative);
    return ParseDecimal(text, negative);
}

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
        if (c == CtrlZ) {
            stream.Stop();
            return {};
        }
        stream.Get();
        c = stream.Peek();
    }
    HeaderNumber number;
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
    throw platform::InOutError(path,
                               "nieprawidłowa liczba \u201E" + platform::Cp1250ToUtf8(text) + "\u201D w nagłówku");
}

// Reads one row line. Only the first Width characters count; a lone CR
// takes no column; a Ctrl-Z ends the row and the file.
void ReadRow(ShapeStream& stream, Pattern& pattern, std::int32_t row)
{
    std::int32_t column = 0;
    while (column < pattern.Width) {
        const int c = stream.Get();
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
        if (c == '*' && !pattern.Cells.empty())
            pattern.At(column, row) = UncolouredCell;
        ++column;
    }
    stream.SkipLineOrStopAt(CtrlZ);
}

// Rows that cannot show in the frame are not read.
void ReadRows(ShapeStream& stream, Pattern& pattern, std::int64_t rowsShown)
{
    for (std::int32_t row = 0; row < pattern.Height && row < rowsShown && !stream.AtEnd(); ++row) {
        if (stream.Peek() == CtrlZ)
            return;
        ReadRow(stream, pattern, row);
    }
}

} // namespace

Pattern ReadShapeFile(const std::string& path, const PatternArea& frame)
{
    ShapeStream stream(path);

    const HeaderNumber width = ReadHeaderNumber(stream);
    const HeaderNumber height = ReadHeaderNumber(stream);
    if (!width.Valid)
        ThrowInvalidNumber(path, width.Text);
    if (!height.Valid)
        ThrowInvalidNumber(path, height.Text);
    Pattern pattern = EmptyPattern(frame, width.Value, height.Value);
    stream.SkipLine();

    if (FitsArea(frame, pattern.Width, pattern.Height))
        ReadRows(stream, pattern, RowsShown(frame, pattern.Height));
    return pattern;
}
