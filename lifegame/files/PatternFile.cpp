#include "PatternFile.h"

#include "DataStream.h"
#include "Errors.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int EndOfFile = platform::DataStream::End;
// The most of a header's rest that is kept for its rule.
constexpr std::size_t MaxRuleLength = 200;
// The comment that carries the colours of the live cells.
constexpr std::string_view ColoursTag = "C colours:";

// A pattern read forward from a file, or from a text in memory (the
// clipboard), counting lines for the error messages.
class PatternStream {
public:
    explicit PatternStream(const std::string& path) : name_(path) { file_.emplace(path); }
    PatternStream(std::string_view text, std::string name) : text_(text), name_(std::move(name)) {}

    int Peek()
    {
        if (file_)
            return file_->Peek();
        return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : EndOfFile;
    }
    int Get()
    {
        const int c = Peek();
        if (c != EndOfFile && !file_)
            ++pos_;
        else if (c != EndOfFile)
            file_->Get();
        if (c == '\n')
            ++line_;
        return c;
    }
    // Skips up to and including the next LF.
    void SkipLine()
    {
        int c = Get();
        while (c != EndOfFile && c != '\n')
            c = Get();
    }
    [[noreturn]] void Fail(const std::string& reason) const
    {
        const std::string where = "wiersz " + std::to_string(line_) + ": " + reason;
        if (file_)
            throw platform::InOutError(name_, where);
        throw platform::Error(name_ + ": " + where + ".");
    }

private:
    std::optional<platform::DataStream> file_;
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string name_;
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

// ---------------------------------------------------------------------------
// RLE

constexpr std::int64_t MaxCount = std::numeric_limits<std::int32_t>::max();

void SkipBlanks(PatternStream& stream)
{
    while (stream.Peek() == ' ' || stream.Peek() == '\t')
        stream.Get();
}

// The header line "x = W, y = H[, ...]"; of the rest after a comma only a
// "rule = ..." is kept, as written.
class RleHeader {
public:
    explicit RleHeader(PatternStream& stream) : stream_(stream) {}

    void Read(std::int32_t& width, std::int32_t& height, std::string& rule)
    {
        width = Assignment('x');
        Expect(',');
        height = Assignment('y');
        SkipBlanks(stream_);
        const int c = stream_.Peek();
        if (c == ',' || c == '\r' || c == '\n' || c == EndOfFile) {
            rule = RuleOf(RestOfLine());
            return;
        }
        Malformed();
    }

private:
    // The rest of the line, at most a short rule's length of it.
    std::string RestOfLine()
    {
        std::string rest;
        for (int c = stream_.Get(); c != EndOfFile && c != '\n'; c = stream_.Get())
            if (rest.size() < MaxRuleLength && c != '\r')
                rest += static_cast<char>(c);
        return rest;
    }

    // The value of ", rule = value" in the rest of the header, blanks removed.
    static std::string RuleOf(const std::string& rest)
    {
        const std::size_t name = rest.find("rule");
        if (name == std::string::npos)
            return {};
        const std::size_t equals = rest.find('=', name);
        if (equals == std::string::npos)
            return {};
        std::string rule;
        for (std::size_t k = equals + 1; k < rest.size() && rest[k] != ','; ++k)
            if (rest[k] != ' ' && rest[k] != '\t')
                rule += rest[k];
        return rule;
    }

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

// Reads a comment line after its #. A "#C colours: " line adds its digits
// to the colours, as long as they can be of use.
void ReadComment(PatternStream& stream, std::string& colours, std::size_t maxColours)
{
    std::string start;
    int c = stream.Get();
    while (c != EndOfFile && c != '\n' && start.size() < ColoursTag.size()) {
        start += static_cast<char>(c);
        c = stream.Get();
    }
    const bool tagged = start == ColoursTag;
    for (; c != EndOfFile && c != '\n'; c = stream.Get())
        if (tagged && c >= '0' && c <= '9' && colours.size() <= maxColours)
            colours += static_cast<char>(c);
}

// Skips comment lines and empty lines, gathering the colours; false when the
// file ends first.
bool FindRleHeader(PatternStream& stream, std::string& colours, std::size_t maxColours)
{
    for (;;) {
        SkipBlanks(stream);
        const int c = stream.Peek();
        if (c == EndOfFile)
            return false;
        if (c == '#') {
            stream.Get();
            ReadComment(stream, colours, maxColours);
        } else if (c == '\r' || c == '\n') {
            stream.SkipLine();
        } else {
            return true;
        }
    }
}

// The colours of a "#C colours:" comment go to the live cells, row by row,
// when there is one colour from 1 to 4 for every live cell; otherwise the
// cells keep no colour of their own.
void ApplyColours(Pattern& pattern, const std::string& colours)
{
    const auto live = static_cast<std::size_t>(
        std::count_if(pattern.Cells.begin(), pattern.Cells.end(), [](std::uint8_t c) { return c != DeadCell; }));
    if (colours.empty() || colours.size() != live ||
        !std::all_of(colours.begin(), colours.end(), [](char c) { return c >= '1' && c <= '4'; }))
        return;
    std::size_t next = 0;
    for (std::uint8_t& cell : pattern.Cells)
        if (cell != DeadCell)
            cell = static_cast<std::uint8_t>(colours[next++] - '0');
}

// Reads the runs of cells up to the closing !, or until the rows that
// remain can no longer show.
class RleBody {
public:
    RleBody(PatternStream& stream, Pattern& pattern, std::int64_t rowsShown)
        : stream_(stream), pattern_(pattern), rowsShown_(rowsShown)
    {
    }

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
    // Rows from Height on, and rows that cannot show in the frame, are not
    // needed.
    bool RowsLeft() const { return row_ < pattern_.Height && row_ < rowsShown_; }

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
            const std::int64_t end = std::min<std::int64_t>(column_ + count, pattern_.Width);
            for (std::int64_t k = column_; k < end; ++k)
                pattern_.At(static_cast<std::int32_t>(k), static_cast<std::int32_t>(row_)) = UncolouredCell;
        }
        column_ = std::min(column_ + count, MaxCount + 1);
    }

    void Close()
    {
        if (hasCount_)
            stream_.Fail("liczba powtórzeń przed \u201E!\u201D bez znaku b, o ani $");
    }

    PatternStream& stream_;
    Pattern& pattern_;
    std::int64_t rowsShown_;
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

bool FitsArea(std::int32_t frameCells, std::size_t cells)
{
    return cells <= static_cast<std::size_t>(frameCells) + 3 &&
           CentredStart(frameCells, static_cast<std::int32_t>(cells)) >= 0;
}

// Reads one row line of . and O, up to its LF; a CR just before the LF (or
// the end of the file) is the line break's. Gives false when the row
// grows too wide to show; the rest of the file is then not read.
bool ReadPlaintextRow(PatternStream& stream, const PatternArea& frame, std::string& row)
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
        if (!FitsArea(frame.Width, row.size()))
            return false;
    }
}

PlaintextRows ReadPlaintextRows(PatternStream& stream, const PatternArea& frame)
{
    PlaintextRows found;
    std::size_t lines = 0;
    while (stream.Peek() != EndOfFile) {
        if (stream.Peek() == '!') {
            stream.SkipLine();
            continue;
        }
        std::string row;
        if (!ReadPlaintextRow(stream, frame, row)) {
            found.TooLarge = true;
            return found;
        }
        ++lines;
        if (row.empty())
            continue;
        if (!FitsArea(frame.Height, lines)) {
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

Pattern ReadRle(PatternStream& stream, const PatternArea& frame)
{
    // Room for a colour of every cell the frame can show, and one more to
    // tell a longer list.
    const std::size_t maxColours = static_cast<std::size_t>(std::max(frame.Width, 0) + 3) *
                                   static_cast<std::size_t>(std::max(frame.Height, 0) + 3);
    std::string colours;
    if (!FindRleHeader(stream, colours, maxColours))
        stream.Fail("brak nagłówka \u201Ex = szerokość, y = wysokość\u201D");
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string rule;
    RleHeader(stream).Read(width, height, rule);
    Pattern pattern = EmptyPattern(frame, width, height);
    pattern.Rule = std::move(rule);
    if (FitsArea(frame, width, height)) {
        RleBody(stream, pattern, RowsShown(frame, height)).Read();
        ApplyColours(pattern, colours);
    }
    return pattern;
}

Pattern ReadPlaintext(PatternStream& stream, const PatternArea& frame)
{
    const PlaintextRows found = ReadPlaintextRows(stream, frame);
    if (found.TooLarge) {
        Pattern none;
        none.TooLarge = true;
        return none;
    }
    Pattern pattern =
        EmptyPattern(frame, static_cast<std::int32_t>(found.Width), static_cast<std::int32_t>(found.Height));
    for (std::size_t r = 0; r < found.Rows.size(); ++r)
        for (std::size_t k = 0; k < found.Rows[r].size(); ++k)
            if (found.Rows[r][k] == 'O')
                pattern.At(static_cast<std::int32_t>(k), static_cast<std::int32_t>(r)) = UncolouredCell;
    return pattern;
}

// Whether a pattern is RLE: its first line that is neither empty nor a #
// comment starts with the header's "x".
bool LooksLikeRle(PatternStream& stream)
{
    for (;;) {
        int c = stream.Peek();
        while (c == ' ' || c == '\t' || c == '\r') {
            stream.Get();
            c = stream.Peek();
        }
        if (c == 'x')
            return true;
        if (c != '#' && c != '\n')
            return false;
        stream.SkipLine();
    }
}

} // namespace

Pattern ReadRleFile(const std::string& path, const PatternArea& frame)
{
    PatternStream stream(path);
    return ReadRle(stream, frame);
}

Pattern ReadPlaintextFile(const std::string& path, const PatternArea& frame)
{
    PatternStream stream(path);
    return ReadPlaintext(stream, frame);
}

Pattern ReadPatternFile(const std::string& path, const PatternArea& frame)
{
    bool rle = false;
    {
        PatternStream start(path);
        rle = LooksLikeRle(start);
    }
    return rle ? ReadRleFile(path, frame) : ReadPlaintextFile(path, frame);
}

Pattern ReadPatternText(std::string_view text, const std::string& name, const PatternArea& frame)
{
    PatternStream start(text, name);
    PatternStream stream(text, name);
    if (LooksLikeRle(start))
        return ReadRle(stream, frame);
    return ReadPlaintext(stream, frame);
}
