#include "PatternFile.h"

#include "DataFile.h"
#include "Gzip.h"
#include "PatternCells.h"
#include "PatternFormats.h"
#include "PatternStream.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace {

constexpr int EndOfFile = PatternStream::End;
// The most of a header's rest that is kept for its rule.
constexpr std::size_t MaxRuleLength = 200;
// The comment that carries the colours of the live cells.
constexpr std::string_view ColoursTag = "C colours:";

// ---------------------------------------------------------------------------
// RLE

constexpr std::int64_t MaxCount = std::numeric_limits<std::int32_t>::max();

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
        if (c == ',' || c == '\n' || c == EndOfFile) {
            rule = RuleOf(stream_.RestOfLine(MaxRuleLength));
            return;
        }
        Malformed();
    }

private:
    // The value of ", rule = value" in the rest of the header, blanks
    // removed, up to the end of the line: the value may hold a comma itself
    // (":T48,32").
    static std::string RuleOf(const std::string& rest)
    {
        const std::size_t name = rest.find("rule");
        if (name == std::string::npos)
            return {};
        const std::size_t equals = rest.find('=', name);
        if (equals == std::string::npos)
            return {};
        std::string rule;
        for (std::size_t k = equals + 1; k < rest.size(); ++k)
            if (rest[k] != ' ' && rest[k] != '\t')
                rule += rest[k];
        return rule;
    }

    std::int32_t Assignment(char name)
    {
        Expect(name);
        Expect('=');
        SkipBlanks(stream_);
        const std::optional<std::int64_t> value =
            stream_.ReadNumber(MaxCount, std::string("za duża wartość ") + name + " w nagłówku");
        if (!value)
            Malformed();
        return static_cast<std::int32_t>(*value);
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
        } else if (c == '\n') {
            stream.Get();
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

// Reads the runs of cells up to the closing !, each live cell into cells,
// from the header box's top-left corner (0, 0) on.
class RleBody {
public:
    RleBody(PatternStream& stream, PatternCells& cells, const std::string& rule)
        : stream_(stream), cells_(cells), rule_(rule)
    {
    }

    void Read()
    {
        for (;;) {
            const int c = stream_.Get();
            if (IsDigit(c))
                AddDigit(c);
            else if (c == 'b' || c == '.' || c == '$')
                Run(c, TakeCount());
            else if (c == 'o' || c == 'A' || c == 'x' || c == 'y' || c == 'z')
                Live(c);
            else if (c == '!')
                return Close();
            else if (c == EndOfFile)
                stream_.Fail("plik kończy się przed znakiem \u201E!\u201D, który zamyka wzór");
            else if ((c >= 'B' && c <= 'X') || (c >= 'p' && c <= 'w' && IsStatePrefix(c)))
                MultiState(c);
            else if (c != ' ' && c != '\t' && c != '\n')
                stream_.Fail("nieoczekiwany znak " + ShownCharacter(c) +
                             " (wzór RLE składa się z b, o, $ i liczb powtórzeń, a kończy go !)");
        }
    }

private:
    // Whether c, a lower-case letter from p to y, is followed by a state
    // letter, which makes it the prefix of a state above 24.
    bool IsStatePrefix(int c)
    {
        const int next = stream_.Peek();
        return c >= 'p' && c <= 'y' && next >= 'A' && next <= 'X';
    }

    void Live(int c)
    {
        if (IsStatePrefix(c))
            MultiState(c);
        Run('o', TakeCount());
    }

    [[noreturn]] void MultiState(int c) const
    {
        const std::string cell = "komórka w stanie " + ShownCharacter(c) + ", a plansza ma tylko żywe i martwe";
        stream_.Refuse(rule_.empty()
                           ? "plik w formacie RLE z komórkami wielu stanów (" + cell + ")"
                           : "plik w formacie RLE z regułą wielostanową \u201E" + rule_ + "\u201D (" + cell + ")");
    }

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
        // Past the largest coordinate the pattern is far too large anyway;
        // the places stop growing there, so that no sum overflows.
        if (tag == '$') {
            row_ = std::min(row_ + count, PatternCells::MaxCoordinate);
            column_ = 0;
            return;
        }
        if (tag == 'o')
            cells_.AddRun(column_, row_, count);
        column_ = std::min(column_ + count, PatternCells::MaxCoordinate);
    }

    void Close()
    {
        if (hasCount_)
            stream_.Fail("liczba powtórzeń przed \u201E!\u201D bez znaku b, o ani $");
    }

    PatternStream& stream_;
    PatternCells& cells_;
    const std::string& rule_;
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

// Reads one row line of . and O, up to its line end. Gives false when the
// row grows too wide to show; the rest of the file is then not read.
bool ReadPlaintextRow(PatternStream& stream, const PatternArea& frame, std::string& row)
{
    for (;;) {
        const int c = stream.Get();
        if (c == EndOfFile || c == '\n')
            return true;
        if (c != '.' && c != 'O')
            stream.Fail("nieoczekiwany znak " + ShownCharacter(c) + " w kolumnie " + std::to_string(row.size() + 1) +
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
    // A header box too large already makes the pattern too large: the cells
    // need not be read.
    if (!FitsArea(frame, width, height)) {
        Pattern pattern = EmptyPattern(frame, width, height);
        pattern.Rule = std::move(rule);
        return pattern;
    }
    PatternCells cells(frame);
    if (width > 0 && height > 0)
        cells.Include(0, 0, width - 1, height - 1);
    RleBody(stream, cells, rule).Read();
    // Cells under a header of 0 x 0 start at its corner as well.
    if (cells.Any())
        cells.Include(0, 0, 0, 0);
    Pattern pattern = cells.Take();
    pattern.Rule = std::move(rule);
    ApplyColours(pattern, colours);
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

// ---------------------------------------------------------------------------
// Telling the formats apart

enum class Kind { Gzip, Rle, Life105, Life106, Macrocell, Refused, Other };

struct Sniffed {
    Kind Found = Kind::Other;
    // For Refused: why, naming the format.
    std::string Reason;
};

// What the start of a text shows it to be. Reads the first lines only.
Sniffed Sniff(PatternStream& stream)
{
    if (stream.Peek() == 0x1F) {
        stream.Get();
        return {stream.Peek() == 0x8B ? Kind::Gzip : Kind::Other, {}};
    }
    if (stream.Peek() == 'P') {
        stream.Get();
        if (stream.Peek() == 'K')
            return {Kind::Refused, "to archiwum ZIP, a nie plik wzoru (rozpakuj je najpierw)"};
        return {};
    }
    bool first = true;
    for (;;) {
        SkipBlanks(stream);
        const int c = stream.Peek();
        if (c == '\n') {
            stream.Get();
            continue;
        }
        if (c == 'x')
            return {Kind::Rle, {}};
        if (c == '[') {
            const std::string line = stream.RestOfLine(8);
            return {first && line.starts_with("[M2]") ? Kind::Macrocell : Kind::Other, {}};
        }
        if (c != '#')
            return {};
        const std::string line = stream.RestOfLine(40);
        if (first && line.starts_with("#Life 1.05"))
            return {Kind::Life105, {}};
        if (first && line.starts_with("#Life 1.06"))
            return {Kind::Life106, {}};
        if (first && line.starts_with("#Life ")) {
            const std::string version = line.substr(1, line.find_first_of(" \t", 6) - 1);
            return {Kind::Refused,
                    "plik w formacie " + version + ", którego program nie czyta (czyta Life 1.05 i Life 1.06)"};
        }
        if (first && line.starts_with("#MCell"))
            return {Kind::Refused, "plik w formacie MCell, którego program nie czyta"};
        first = false;
    }
}

bool EndsWithRle(std::string_view name)
{
    for (std::string_view ending : {".rle", ".rle.gz"})
        if (name.size() >= ending.size() &&
            std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                       [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); }))
            return true;
    return false;
}

PatternRead ReadSniffed(PatternStream& stream, const Sniffed& sniffed, bool rleName, const PatternArea& frame)
{
    switch (sniffed.Found) {
    case Kind::Refused: stream.Refuse(sniffed.Reason);
    case Kind::Gzip: stream.Refuse("plik gzip zawiera w sobie kolejne dane gzip");
    case Kind::Rle: return {ReadRle(stream, frame), PatternFileFormat::Rle};
    case Kind::Life105: return {ReadLife105(stream, frame), PatternFileFormat::Life105};
    case Kind::Life106: return {ReadLife106(stream, frame), PatternFileFormat::Life106};
    case Kind::Macrocell: return {ReadMacrocell(stream, frame), PatternFileFormat::Macrocell};
    case Kind::Other: break;
    }
    if (rleName)
        return {ReadRle(stream, frame), PatternFileFormat::Rle};
    return {ReadPlaintext(stream, frame), PatternFileFormat::Plaintext};
}

// Reads a text in memory: the clipboard's, or a file's inflated.
PatternRead ReadText(std::string_view text, const std::string& name, bool fromFile, bool rleName,
                     const PatternArea& frame)
{
    PatternStream start(text, name, fromFile);
    const Sniffed sniffed = Sniff(start);
    PatternStream stream(text, name, fromFile);
    return ReadSniffed(stream, sniffed, rleName, frame);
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

std::string PatternFormatName(PatternFileFormat format)
{
    switch (format) {
    case PatternFileFormat::Rle: return "RLE";
    case PatternFileFormat::Plaintext: return "tekstowym (.cells)";
    case PatternFileFormat::Life105: return "Life 1.05";
    case PatternFileFormat::Life106: return "Life 1.06";
    case PatternFileFormat::Macrocell: return "macrocell";
    }
    return {};
}

PatternRead ReadAnyPatternFile(const std::string& path, const PatternArea& frame)
{
    const bool rleName = EndsWithRle(path);
    Sniffed sniffed;
    {
        PatternStream start(path);
        sniffed = Sniff(start);
    }
    if (sniffed.Found != Kind::Gzip) {
        PatternStream stream(path);
        return ReadSniffed(stream, sniffed, rleName, frame);
    }
    const std::string text =
        InflateGzip(platform::ReadFileBytes(path), path, static_cast<std::size_t>(platform::MaxDataFileSize));
    PatternRead read = ReadText(text, path, true, rleName, frame);
    read.Compressed = true;
    return read;
}

Pattern ReadPatternText(std::string_view text, const std::string& name, const PatternArea& frame)
{
    return ReadText(text, name, false, false, frame).Cells;
}
