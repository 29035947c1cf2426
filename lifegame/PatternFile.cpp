#include "PatternFile.h"

#include "DataStream.h"
#include "Errors.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int EndOfFile = platform::DataStream::End;

// A pattern file read forward, counting lines for the error messages.
class PatternStream {
public:
    explicit PatternStream(const std::string& path) : stream_(path) {}

    int Peek() { return stream_.Peek(); }
    int Get()
    {
        const int c = stream_.Get();
        if (c == '\n')
            ++line_;
        return c;
    }
    // Skips up to and including the next LF.
    void SkipLine()
    {
        if (stream_.SkipLine())
            ++line_;
    }
    [[noreturn]] void Fail(const std::string& reason) const
    {
        throw platform::InOutError(stream_.Path(), "wiersz " + std::to_string(line_) + ": " + reason);
    }

private:
    platform::DataStream stream_;
    std::size_t line_ = 1;
};

// A character for a message: itself in quotes when printable ASCII, its
// code otherwise.
std::string Shown(int c)
{
    if (c == ' ')
        return "spacja";
    if (c > ' ' && c < 0x7F)
        return "\u201E" + std::string(1, static_cast<char>(c)) + "\u201D";
    static const char digits[] = "0123456789ABCDEF";
    return std::string("bajt 0x") + digits[(c >> 4) & 0xF] + digits[c & 0xF];
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Sets ShapeWidth, ShapeHeight and the centred ShapeLeft, ShapeTop; false
// when the shape is too large to show.
bool PlaceShape(ShapePreview& state, std::int32_t width, std::int32_t height)
{
    state.ShapeWidth = width;
    state.ShapeHeight = height;
    state.ShapeLeft = CentredStart(state.PreviewWidth, width);
    state.ShapeTop = CentredStart(state.PreviewHeight, height);
    return state.ShapeLeft >= 0 && state.ShapeTop >= 0;
}

// ---------------------------------------------------------------------------
// RLE

constexpr std::int64_t MaxCount = std::numeric_limits<std::int32_t>::max();

void SkipBlanks(PatternStream& stream)
{
    while (stream.Peek() == ' ' || stream.Peek() == '\t')
        stream.Get();
}

// The header line "x = W, y = H[, ...]"; the rest after a comma is ignored.
class RleHeader {
public:
    explicit RleHeader(PatternStream& stream) : stream_(stream) {}

    void Read(std::int32_t& width, std::int32_t& height)
    {
        width = Assignment('x');
        Expect(',');
        height = Assignment('y');
        SkipBlanks(stream_);
        const int c = stream_.Peek();
        if (c == ',' || c == '\r' || c == '\n' || c == EndOfFile) {
            stream_.SkipLine();
            return;
        }
        Malformed();
    }

private:
    std::int32_t Assignment(char name)
    {
        Expect(name);
        Expect('=');
        SkipBlanks(stream_);
        if (!IsDigit(stream_.Peek()))
            Malformed();
        std::int64_t value = 0;
        while (IsDigit(stream_.Peek())) {
            value = value * 10 + (stream_.Get() - '0');
            if (value > MaxCount)
                stream_.Fail(std::string("za duża wartość ") + name + " w nagłówku");
        }
        return static_cast<std::int32_t>(value);
    }

    void Expect(char wanted)
    {
        SkipBlanks(stream_);
        if (stream_.Peek() != wanted)
            Malformed();
        stream_.Get();
    }

    [[noreturn]] void Malformed() const
    {
        stream_.Fail("nagłówek nie ma postaci \u201Ex = szerokość, y = wysokość\u201D");
    }

    PatternStream& stream_;
};

// Skips comment lines and empty lines; false when the file ends first.
bool FindRleHeader(PatternStream& stream)
{
    for (;;) {
        SkipBlanks(stream);
        const int c = stream.Peek();
        if (c == EndOfFile)
            return false;
        if (c == '#' || c == '\r' || c == '\n')
            stream.SkipLine();
        else
            return true;
    }
}

// Reads the runs of cells up to the closing !, or until the rows that
// remain can no longer show.
class RleBody {
public:
    RleBody(PatternStream& stream, ShapePreview& state) : stream_(stream), state_(state) {}

    void Read()
    {
        while (RowsLeft()) {
            const int c = stream_.Get();
            if (IsDigit(c))
                AddDigit(c);
            else if (c == 'b' || c == 'o' || c == '$')
                Run(c, TakeCount());
            else if (c == '!')
                return Close();
            else if (c == EndOfFile)
                stream_.Fail("plik kończy się przed znakiem \u201E!\u201D, który zamyka wzór");
            else if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                stream_.Fail("nieoczekiwany znak " + Shown(c) +
                             " (wzór RLE składa się z b, o, $ i liczb powtórzeń, a kończy go !)");
        }
    }

private:
    // Rows from ShapeHeight on, and rows below the preview's interior, are
    // not needed.
    bool RowsLeft() const { return row_ < state_.ShapeHeight && state_.ShapeTop + row_ <= state_.PreviewHeight; }

    void AddDigit(int c)
    {
        count_ = count_ * 10 + (c - '0');
        hasCount_ = true;
        if (count_ > MaxCount)
            stream_.Fail("za duża liczba powtórzeń");
    }

    std::int64_t TakeCount()
    {
        if (hasCount_ && count_ == 0)
            stream_.Fail("liczba powtórzeń 0");
        const std::int64_t count = hasCount_ ? count_ : 1;
        count_ = 0;
        hasCount_ = false;
        return count;
    }

    void Run(int tag, std::int64_t count)
    {
        if (tag == '$') {
            row_ += count;
            column_ = 0;
            return;
        }
        if (tag == 'o') {
            // Only the columns of the shape can show; the count may be huge.
            const std::int64_t end = std::min<std::int64_t>(column_ + count, state_.ShapeWidth);
            for (std::int64_t k = column_; k < end; ++k)
                SetShapeCell(state_, static_cast<std::int32_t>(state_.ShapeLeft + k),
                             static_cast<std::int32_t>(state_.ShapeTop + row_));
        }
        column_ = std::min(column_ + count, MaxCount + 1);
    }

    void Close()
    {
        if (hasCount_)
            stream_.Fail("liczba powtórzeń przed \u201E!\u201D bez znaku b, o ani $");
    }

    PatternStream& stream_;
    ShapePreview& state_;
    std::int64_t row_ = 0;
    std::int64_t column_ = 0;
    std::int64_t count_ = 0;
    bool hasCount_ = false;
};

// ---------------------------------------------------------------------------
// Plaintext

// The rows read so far that can matter, each of . and O.
struct PlaintextRows {
    std::vector<std::string> Rows;
    std::size_t Width = 0;
    // The rows up to the last one that is not empty.
    std::size_t Height = 0;
    // Set when a row is found too wide or too far down to show.
    bool TooLarge = false;
};

bool FitsPreview(std::int32_t previewCells, std::size_t cells)
{
    return cells <= static_cast<std::size_t>(previewCells) + 3 &&
           CentredStart(previewCells, static_cast<std::int32_t>(cells)) >= 0;
}

// Reads one row line of . and O, up to its LF; a CR just before the LF (or
// the end of the file) is the line break's. Gives false when the row
// grows too wide to show; the rest of the file is then not read.
bool ReadPlaintextRow(PatternStream& stream, const ShapePreview& state, std::string& row)
{
    for (;;) {
        const int c = stream.Get();
        if (c == EndOfFile || c == '\n')
            return true;
        if (c == '\r' && (stream.Peek() == '\n' || stream.Peek() == EndOfFile))
            continue;
        if (c != '.' && c != 'O')
            stream.Fail("nieoczekiwany znak " + Shown(c) + " w kolumnie " + std::to_string(row.size() + 1) +
                        " (wiersz wzoru składa się z \u201E.\u201D i \u201EO\u201D)");
        row += static_cast<char>(c);
        if (!FitsPreview(state.PreviewWidth, row.size()))
            return false;
    }
}

PlaintextRows ReadPlaintextRows(PatternStream& stream, const ShapePreview& state)
{
    PlaintextRows found;
    std::size_t lines = 0;
    while (stream.Peek() != EndOfFile) {
        if (stream.Peek() == '!') {
            stream.SkipLine();
            continue;
        }
        std::string row;
        if (!ReadPlaintextRow(stream, state, row)) {
            found.TooLarge = true;
            return found;
        }
        ++lines;
        if (row.empty())
            continue;
        if (!FitsPreview(state.PreviewHeight, lines)) {
            found.TooLarge = true;
            return found;
        }
        found.Rows.resize(lines);
        found.Width = std::max(found.Width, row.size());
        found.Height = lines;
        found.Rows.back() = std::move(row);
    }
    return found;
}

} // namespace

void LoadRleFile(ShapePreview& state, const std::string& path)
{
    PatternStream stream(path);
    if (!FindRleHeader(stream))
        stream.Fail("brak nagłówka \u201Ex = szerokość, y = wysokość\u201D");
    std::int32_t width = 0;
    std::int32_t height = 0;
    RleHeader(stream).Read(width, height);
    if (PlaceShape(state, width, height))
        RleBody(stream, state).Read();
}

void LoadPlaintextFile(ShapePreview& state, const std::string& path)
{
    PatternStream stream(path);
    const PlaintextRows found = ReadPlaintextRows(stream, state);
    if (found.TooLarge)
        return;
    PlaceShape(state, static_cast<std::int32_t>(found.Width), static_cast<std::int32_t>(found.Height));
    for (std::size_t r = 0; r < found.Rows.size(); ++r)
        for (std::size_t k = 0; k < found.Rows[r].size(); ++k)
            if (found.Rows[r][k] == 'O')
                SetShapeCell(state, state.ShapeLeft + static_cast<std::int32_t>(k),
                             state.ShapeTop + static_cast<std::int32_t>(r));
}
