// Every pattern format Open reads, against a reader of this test's own:
// files written here from known and random cells in RLE, plaintext, Life
// 1.05, Life 1.06 and macrocell, with each kind of line end, gzip-compressed
// or not, RLE headers smaller than the cells, of 0 x 0, and live cells
// written x, y, z or A; and a few small files written by hand. The program's
// reader must give the same box and the same live cells as the reference.
// Then what the rules of those files set on a board, and the notice of a
// grid of another size.

#include "BoardFile.h"
#include "PatternFile.h"

#include "GzipBytes.h"
#include "Random.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Side = 64;

using Cells = std::set<std::pair<long long, long long>>; // (x, y)

// ---------------------------------------------------------------------------
// The reference: each format read the plain way, the whole text in memory,
// its lines split at CR LF, CR or LF.

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines{""};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// What a reader gives: the box it places and the live cells, counted from
// the box's top-left corner.
struct Read {
    long long Width = 0;
    long long Height = 0;
    Cells Live;

    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& read, std::ostream* out)
{
    *out << read.Width << " x " << read.Height << ", live " << testing::PrintToString(read.Live);
}

// The cells moved so that their box starts at (0, 0), with that box.
Read Boxed(const Cells& cells)
{
    Read read;
    if (cells.empty())
        return read;
    long long left = cells.begin()->first, right = left, top = cells.begin()->second, bottom = top;
    for (auto [x, y] : cells) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    for (auto [x, y] : cells)
        read.Live.insert({x - left, y - top});
    read.Width = right - left + 1;
    read.Height = bottom - top + 1;
    return read;
}

Read ReferenceRle(const std::vector<std::string>& lines, std::size_t header)
{
    long long width = 0, height = 0;
    EXPECT_EQ(std::sscanf(lines[header].c_str(), " x = %lld , y = %lld", &width, &height), 2) << lines[header];
    std::string body;
    for (std::size_t k = header + 1; k < lines.size(); ++k)
        body += lines[k];
    Read read;
    long long x = 0, y = 0, count = 0;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            count = count * 10 + (c - '0');
            continue;
        }
        const long long n = count == 0 ? 1 : count;
        count = 0;
        if (c == '!')
            break;
        if (c == '$') {
            y += n;
            x = 0;
            continue;
        }
        for (long long k = 0; k < n; ++k, ++x)
            if (c != 'b' && c != '.')
                read.Live.insert({x, y});
    }
    // From the header's top-left corner, as large as its box and its cells.
    read.Width = width > 0 && height > 0 ? width : 0;
    read.Height = width > 0 && height > 0 ? height : 0;
    for (auto [cx, cy] : read.Live) {
        read.Width = std::max(read.Width, cx + 1);
        read.Height = std::max(read.Height, cy + 1);
    }
    return read;
}

Read ReferenceLife105(const std::vector<std::string>& lines)
{
    Cells cells;
    long long left = 0, top = 0, row = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (line.starts_with("#P")) {
            std::istringstream(line.substr(2)) >> left >> top;
            row = 0;
        } else if (!line.starts_with("#")) {
            for (std::size_t column = 0; column < line.size(); ++column)
                if (line[column] == '*')
                    cells.insert({left + static_cast<long long>(column), top + row});
            ++row;
        }
    }
    return Boxed(cells);
}

Read ReferenceLife106(const std::vector<std::string>& lines)
{
    Cells cells;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        long long x = 0, y = 0;
        if (!lines[k].starts_with("#") && std::istringstream(lines[k]) >> x >> y)
            cells.insert({x, y});
    }
    return Boxed(cells);
}

Read ReferenceMacrocell(const std::vector<std::string>& lines)
{
    // Each node as the cells it holds, from its top-left corner: small
    // patterns only, which is all this test writes.
    std::vector<std::pair<int, Cells>> nodes{{0, {}}};
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (line.empty() || line.starts_with("#"))
            continue;
        Cells cells;
        if (line[0] == '.' || line[0] == '*' || line[0] == '$') {
            long long x = 0, y = 0;
            for (char c : line) {
                if (c == '$')
                    ++y, x = 0;
                else if (c == '*')
                    cells.insert({x++, y});
                else
                    ++x;
            }
            nodes.emplace_back(3, cells);
            continue;
        }
        std::istringstream fields(line);
        int level = 0;
        std::size_t child[4] = {};
        fields >> level >> child[0] >> child[1] >> child[2] >> child[3];
        const long long half = 1LL << (level - 1);
        for (int q = 0; q < 4; ++q) {
            // A node of level 1 names the states of its four cells.
            if (level == 1 && child[q] == 1)
                cells.insert({q % 2, q / 2});
            if (level > 1)
                for (auto [x, y] : nodes[child[q]].second)
                    cells.insert({x + (q % 2) * half, y + (q / 2) * half});
        }
        nodes.emplace_back(level, cells);
    }
    return Boxed(nodes.back().second);
}

Read ReferencePlaintext(const std::vector<std::string>& lines)
{
    Read read;
    long long row = 0;
    for (const std::string& line : lines) {
        if (line.starts_with("!"))
            continue;
        for (std::size_t k = 0; k < line.size(); ++k)
            if (line[k] == 'O')
                read.Live.insert({static_cast<long long>(k), row});
        ++row;
        if (!line.empty())
            read.Height = row;
        read.Width = std::max(read.Width, static_cast<long long>(line.size()));
    }
    return read;
}

Read ReadByReference(const std::string& bytes)
{
    const bool gzip = bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
    const std::vector<std::string> lines = LinesOf(gzip ? Gunzipped(bytes) : bytes);
    if (lines[0].starts_with("#Life 1.05"))
        return ReferenceLife105(lines);
    if (lines[0].starts_with("#Life 1.06"))
        return ReferenceLife106(lines);
    if (lines[0].starts_with("[M2]"))
        return ReferenceMacrocell(lines);
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].starts_with("x"))
            return ReferenceRle(lines, k);
        else if (!lines[k].empty() && !lines[k].starts_with("#"))
            break;
    return ReferencePlaintext(lines);
}

// ---------------------------------------------------------------------------
// Writing the cells in each format, the cells of RLE and plaintext at 0 or
// more, with the line end given.

std::string Rle(const Cells& cells, long long width, long long height, char live, const std::string& eol)
{
    std::string text = "#N generated" + eol + "x = " + std::to_string(width) + ", y = " + std::to_string(height) +
                       ", rule = B3/S23" + eol;
    // The cells row by row: (y, x).
    std::set<std::pair<long long, long long>> rows;
    for (auto [x, y] : cells)
        rows.insert({y, x});
    long long x = 0, y = 0;
    std::string line;
    const auto add = [&](long long n, char tag) {
        line += (n > 1 ? std::to_string(n) : "") + tag;
        if (line.size() > 60)
            text += line + eol, line.clear();
    };
    for (auto [cy, cx] : rows) {
        if (cy > y)
            add(cy - y, '$'), y = cy, x = 0;
        if (cx > x)
            add(cx - x, 'b');
        add(1, live);
        x = cx + 1;
    }
    return text + line + "!" + eol;
}

std::string Plaintext(const Cells& cells, const std::string& eol)
{
    std::string text = "!Name: generated" + eol;
    long long maxX = 0, maxY = 0;
    for (auto [x, y] : cells)
        maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    for (long long y = 0; y <= maxY; ++y) {
        std::string row(static_cast<std::size_t>(maxX + 1), '.');
        for (auto [x, cy] : cells)
            if (cy == y)
                row[static_cast<std::size_t>(x)] = 'O';
        text += row + eol;
    }
    return text;
}

// Two blocks, split at the middle column, each with its own #P.
std::string Life105(const Cells& cells, const std::string& eol)
{
    std::string text = "#Life 1.05" + eol + "#D generated" + eol + "#N" + eol;
    const long long middle = (cells.begin()->first + cells.rbegin()->first) / 2;
    for (bool leftHalf : {true, false}) {
        Cells block;
        for (auto cell : cells)
            if ((cell.first <= middle) == leftHalf)
                block.insert(cell);
        if (block.empty())
            continue;
        long long left = block.begin()->first, top = block.begin()->second, right = left, bottom = top;
        for (auto [x, y] : block)
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        text += "#P " + std::to_string(left) + " " + std::to_string(top) + eol;
        for (long long y = top; y <= bottom; ++y) {
            std::string row;
            for (long long x = left; x <= right; ++x)
                row += block.count({x, y}) ? '*' : '.';
            text += row.substr(0, row.find_last_of('*') + 1) + eol;
        }
    }
    return text;
}

std::string Life106(const Cells& cells, const std::string& eol)
{
    std::string text = "#Life 1.06" + eol;
    for (auto [x, y] : cells)
        text += std::to_string(x) + " " + std::to_string(y) + eol;
    return text;
}

// A quadtree from leaves of 8 x 8 up, equal nodes written once.
class MacrocellWriter {
public:
    std::string Write(const Cells& cells, const std::string& eol)
    {
        eol_ = eol;
        text_ = "[M2] (lifegame test)" + eol + "#R B3/S23" + eol;
        const Read box = Boxed(cells);
        int level = 3;
        while ((1LL << level) < std::max(box.Width, box.Height))
            ++level;
        cells_ = box.Live;
        Node(0, 0, level);
        return text_;
    }

private:
    std::size_t Node(long long x, long long y, int level)
    {
        std::string line;
        if (level == 3) {
            for (long long r = 0; r < 8; ++r) {
                std::string row;
                for (long long c = 0; c < 8; ++c)
                    row += cells_.count({x + c, y + r}) ? '*' : '.';
                line += row.substr(0, row.find_last_of('*') + 1) + "$";
            }
            if (line == "$$$$$$$$")
                return 0;
        } else {
            const long long half = 1LL << (level - 1);
            std::size_t children[4];
            for (int q = 0; q < 4; ++q)
                children[q] = Node(x + (q % 2) * half, y + (q / 2) * half, level - 1);
            if (children[0] + children[1] + children[2] + children[3] == 0)
                return 0;
            line = std::to_string(level);
            for (std::size_t child : children)
                line += " " + std::to_string(child);
        }
        const auto [found, added] = numbers_.insert({line, numbers_.size() + 1});
        if (added)
            text_ += line + eol_;
        return found->second;
    }

    Cells cells_;
    std::string text_;
    std::string eol_;
    std::map<std::string, std::size_t> numbers_;
};

// Random live cells in a box of width x height, about one in three, moved
// by (dx, dy); the corners live, so that the box is the cells'.
Cells RandomCells(unsigned seed, long long width, long long height, long long dx, long long dy)
{
    platform::RandSeed(seed);
    Cells cells{{dx, dy}, {dx + width - 1, dy + height - 1}};
    for (long long y = 0; y < height; ++y)
        for (long long x = 0; x < width; ++x)
            if (platform::Random(3) == 0)
                cells.insert({x + dx, y + dy});
    return cells;
}

// The program's reading, in the reference's terms.
Read ReadByProgram(const std::string& path)
{
    const Pattern pattern = ReadAnyPatternFile(path, {Side, Side}).Cells;
    Read read{pattern.Width, pattern.Height, {}};
    EXPECT_FALSE(pattern.TooLarge) << path;
    for (int y = 0; y < pattern.Height && !pattern.Cells.empty(); ++y)
        for (int x = 0; x < pattern.Width; ++x)
            if (pattern.At(x, y) != DeadCell)
                read.Live.insert({x, y});
    return read;
}

class PatternFormatsTest : public ::testing::Test, public ScratchFolder {};

TEST_F(PatternFormatsTest, GeneratedFilesOfEveryFormatReadAsTheReferenceReadsThem)
{
    const struct {
        const char* name; // the extension tells nothing to the reader: the content does
        std::function<std::string(const Cells&, const std::string&)> write;
        long long dx, dy; // where the cells lie; Life 1.05, 1.06 and macrocell take any place
    } formats[] = {
        {"p.rle", [](const Cells& c, const std::string& e) { return Rle(c, Boxed(c).Width, Boxed(c).Height, 'o', e); },
         0, 0},
        {"p.cells", Plaintext, 0, 0},
        {"p.lif", Life105, -20, -7},
        {"p.life", Life106, -3, 12},
        {"p.mc", [](const Cells& c, const std::string& e) { return MacrocellWriter().Write(c, e); }, 5, 9},
        // RLE with a header smaller than its cells, one of 0 x 0, one
        // larger, and the live cells written x, y, z and A.
        {"small.rle", [](const Cells& c, const std::string& e) { return Rle(c, 2, 1, 'x', e); }, 0, 0},
        {"zero.rle", [](const Cells& c, const std::string& e) { return Rle(c, 0, 0, 'y', e); }, 0, 0},
        {"large.rle", [](const Cells& c, const std::string& e) { return Rle(c, 64, 64, 'z', e); }, 0, 0},
        {"states.rle", [](const Cells& c, const std::string& e) { return Rle(c, 3, 3, 'A', e); }, 0, 0},
    };
    const struct {
        long long width, height;
    } sizes[] = {{1, 1}, {3, 3}, {17, 5}, {64, 64}, {9, 40}};
    unsigned seed = 1;
    for (const auto& format : formats)
        for (const auto& size : sizes)
            for (const char* eol : {"\n", "\r\n", "\r"})
                for (const bool gzip : {false, true}) {
                    const Cells cells = RandomCells(seed++, size.width, size.height, format.dx, format.dy);
                    const std::string text = format.write(cells, eol);
                    const std::string name = std::string(format.name) + (gzip ? ".gz" : "");
                    SCOPED_TRACE(name + " " + std::to_string(size.width) + " x " + std::to_string(size.height) + " " +
                                 testing::PrintToString(std::string(eol)));
                    const std::string bytes = gzip ? Gzipped(text) : text;
                    WriteFile(name, bytes);
                    const Read reference = ReadByReference(bytes);
                    // The reference reads what was written: the same cells.
                    EXPECT_EQ(Boxed(reference.Live).Live, Boxed(cells).Live);
                    EXPECT_EQ(ReadByProgram(name), reference);
                }
}

TEST_F(PatternFormatsTest, HandWrittenFilesReadAsTheReferenceReadsThem)
{
    const struct {
        const char* name;
        std::string bytes;
        std::size_t live; // what the reference must find, as a check on it
    } files[] = {
        // Blocks above and left of the origin, a row of only dots, blanks
        // after a row, a comment between the blocks.
        {"a.lif", "#Life 1.05\n#D two blocks\n#R 23/3\n#P -4 -2\n.**\n*..  \n...\n..*\n#C between\n#P 3 -1\n***\n", 7},
        // A bare #P, as files of pattern collections have it: at the origin.
        {"g.lif", "#Life 1.05\n#D by hand\n#P\n.*\n...*\n**..***\n", 7},
        {"b.lif", "#Life 1.06\r\n# a comment\r\n-1 -1\r\n  2 0\r\n-1 -1\r\n0 3\r\n", 3},
        // A leaf used twice: two gliders in a tree of 16 x 16.
        {"c.mc", "[M2] (hand)\n#R B3/S23\n#C two gliders\n.*$..*$***$\n4 1 0 0 1\n", 10},
        // One node of level 1 at the bottom of the tree (two-state).
        {"d.mc", "[M2]\n1 1 0 0 1\n2 1 0 0 1\n", 4},
        {"e.rle", "#C by hand\rx = 2, y = 1\r3x$z2bo!\r", 5},
        {"f.cells", "!CR only\r.O\r\rO.O\r", 3},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        for (const bool gzip : {false, true}) {
            const std::string bytes = gzip ? Gzipped(file.bytes) : file.bytes;
            WriteFile(file.name, bytes);
            const Read reference = ReadByReference(bytes);
            EXPECT_EQ(reference.Live.size(), file.live);
            EXPECT_EQ(ReadByProgram(file.name), reference);
        }
    }
}

TEST_F(PatternFormatsTest, TheFormatIsTheContentsWhateverTheName)
{
    const struct {
        const char* name;
        std::string bytes;
        PatternFileFormat format;
        bool compressed;
    } cases[] = {
        {"glider.txt", "x = 3, y = 3\nbo$2bo$3o!\n", PatternFileFormat::Rle, false},
        {"glider.rle", "#Life 1.06\n0 0\n", PatternFileFormat::Life106, false},
        {"glider", Gzipped("[M2]\n*$\n"), PatternFileFormat::Macrocell, true},
        {"glider.mc", ".O\n", PatternFileFormat::Plaintext, false},
        // Joined gzip members read as one text.
        {"joined.gz", Gzipped("#Life 1.05\n*") + Gzipped("*\n"), PatternFileFormat::Life105, true},
    };
    for (const auto& c : cases) {
        WriteFile(c.name, c.bytes);
        const PatternRead read = ReadAnyPatternFile(c.name, {Side, Side});
        EXPECT_EQ(read.Format, c.format) << c.name;
        EXPECT_EQ(read.Compressed, c.compressed) << c.name;
        EXPECT_FALSE(read.Cells.Cells.empty()) << c.name;
    }
    const PatternRead joined = ReadAnyPatternFile("joined.gz", {Side, Side});
    EXPECT_EQ(joined.Cells.Width, 2);
}

// The rules a file gives, on a board, and what the user is told of a grid
// of another size.
TEST_F(PatternFormatsTest, RulesAndGridsOfEveryFormatSetTheBoard)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* birth;
        const char* survive;
        std::optional<bool> wrap;
        const char* notice; // part of it; empty: none
    } cases[] = {
        {"n.lif", "#Life 1.05\n#N\n*\n", "3", "23", std::nullopt, ""},
        {"r.lif", "#Life 1.05\n#R 125/36\n*\n", "36", "125", std::nullopt, ""},
        // One part alone, as collections' files have it: the other is empty.
        {"b.lif", "#Life 1.05\n#R B234\n*\n", "234", "", std::nullopt, ""},
        {"s.rle", "x = 1, y = 1, rule = S23\no!\n", "", "23", std::nullopt, ""},
        {"r.mc", "[M2]\n#R B36/S23:T64,64\n*$\n", "36", "23", true, ""},
        {"t.rle", "x = 1, y = 1, rule = B3/S23:T48,48\no!\n", "3", "23", true,
         "opisuje planszę 48 × 48 o zawijanych krawędziach, a ta ma 64 × 64: wzór gra na planszy 64 × 64"},
        {"p.rle", "x = 1, y = 1, rule = B3/S23:P10,10\no!\n", "3", "23", false, "opisuje planszę 10 × 10 zamkniętą"},
        {"h.rle", "x = 1, y = 1, rule = B3/S23:T64,32\no!\n", "3", "23", true, "planszę 64 × 32"},
        {"s.rle", "x = 1, y = 1, rule = B3/S23:T48\no!\n", "3", "23", true, "planszę 48 × 48"},
        {"i.rle", "x = 1, y = 1, rule = B3/S23:T0,0\no!\n", "3", "23", true, "planszę ∞ × ∞"},
        {"e.rle", "x = 1, y = 1, rule = b3/s23:p64\no!\n", "3", "23", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        const OpenedBoard board = ReadBoardFile(c.name, Side, Side);
        ASSERT_TRUE(board.Rules);
        EXPECT_EQ(board.Rules->Birth, c.birth);
        EXPECT_EQ(board.Rules->Survive, c.survive);
        EXPECT_EQ(board.Rules->WrapEdges, c.wrap);
        if (std::string(c.notice).empty()) {
            EXPECT_EQ(board.Notice, "");
        } else {
            EXPECT_NE(board.Notice.find(c.notice), std::string::npos) << board.Notice;
            EXPECT_NE(board.Notice.find((Dir() / c.name).string()), std::string::npos) << board.Notice;
        }
    }
}

} // namespace
