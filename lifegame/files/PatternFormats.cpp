#include "PatternFormats.h"

#include "PatternCells.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int EndOfFile = PatternStream::End;
// The most of a rule line that is kept.
constexpr std::size_t MaxRuleLength = 200;

// The text without blanks at either end.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An integer after optional blanks, with an optional sign; what is missing
// or too large is the file's error, described as what.
std::int64_t ReadInteger(PatternStream& stream, const std::string& what)
{
    SkipBlanks(stream);
    bool negative = false;
    if (stream.Peek() == '-' || stream.Peek() == '+')
        negative = stream.Get() == '-';
    const std::optional<std::int64_t> value = stream.ReadNumber(PatternCells::MaxCoordinate, "za duża liczba: " + what);
    if (!value)
        stream.Fail("brak liczby: " + what);
    return negative ? -*value : *value;
}

// The end of a line, after optional blanks; anything else there is the
// file's error.
void ExpectLineEnd(PatternStream& stream, const std::string& after)
{
    SkipBlanks(stream);
    const int c = stream.Get();
    if (c != '\n' && c != EndOfFile)
        stream.Fail("nieoczekiwany znak " + ShownCharacter(c) + " po " + after);
}

} // namespace

// ---------------------------------------------------------------------------
// Life 1.05

Pattern ReadLife105(PatternStream& stream, const PatternArea& frame)
{
    stream.SkipLine();
    PatternCells cells(frame);
    std::string rule;
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t row = 0;
    while (stream.Peek() != EndOfFile) {
        if (stream.Peek() == '#') {
            stream.Get();
            const int tag = stream.Peek();
            if (tag == 'P' || tag == 'p') {
                stream.Get();
                SkipBlanks(stream);
                // A bare "#P", as many a collection's file has it, starts
                // the block at the origin.
                const bool bare = stream.Peek() == '\n' || stream.Peek() == EndOfFile;
                left = bare ? 0 : ReadInteger(stream, "współrzędna x bloku #P");
                top = bare ? 0 : ReadInteger(stream, "współrzędna y bloku #P");
                ExpectLineEnd(stream, "współrzędnych bloku #P");
                row = 0;
            } else if (tag == 'N') {
                rule = "23/3";
                stream.SkipLine();
            } else if (tag == 'R') {
                stream.Get();
                rule = Trimmed(stream.RestOfLine(MaxRuleLength));
            } else {
                // #D, #C and whatever else: a comment.
                stream.SkipLine();
            }
            continue;
        }
        std::int64_t column = 0;
        for (int c = stream.Get(); c != '\n' && c != EndOfFile; c = stream.Get()) {
            if (c == '*')
                cells.Add(left + column, top + row);
            else if (c == ' ' || c == '\t') {
                // Blanks may end a row, never stand inside one.
                ExpectLineEnd(stream, "odstępu na końcu wiersza");
                break;
            } else if (c != '.')
                stream.Fail("nieoczekiwany znak " + ShownCharacter(c) + " w kolumnie " + std::to_string(column + 1) +
                            " (wiersz wzoru Life 1.05 składa się z \u201E.\u201D i \u201E*\u201D)");
            ++column;
        }
        ++row;
        if (top + row > PatternCells::MaxCoordinate)
            stream.Fail("za dużo wierszy");
    }
    Pattern pattern = cells.Take();
    pattern.Rule = rule;
    return pattern;
}

// ---------------------------------------------------------------------------
// Life 1.06

Pattern ReadLife106(PatternStream& stream, const PatternArea& frame)
{
    stream.SkipLine();
    PatternCells cells(frame);
    for (;;) {
        SkipBlanks(stream);
        const int c = stream.Peek();
        if (c == EndOfFile)
            break;
        if (c == '\n') {
            stream.Get();
            continue;
        }
        if (c == '#') {
            stream.SkipLine();
            continue;
        }
        const std::int64_t x = ReadInteger(stream, "współrzędna x komórki");
        const std::int64_t y = ReadInteger(stream, "współrzędna y komórki");
        ExpectLineEnd(stream, "współrzędnych komórki");
        cells.Add(x, y);
    }
    return cells.Take();
}

// ---------------------------------------------------------------------------
// Macrocell

namespace {

// Above this a node's side no longer fits 64 bits.
constexpr std::int64_t MaxLevel = 60;

// A node of the quadtree: a leaf of 8 x 8 cells (level 3, one bit a cell,
// a byte a row), or four children of one level lower (at level 1, four
// states).
struct Node {
    std::int64_t Level = 0;
    bool Leaf = false;
    std::array<std::uint8_t, 8> Rows{};
    std::array<std::int64_t, 4> Children{};
    // The box of its live cells from its top-left corner, unless empty.
    bool Empty = true;
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;

    void Grow(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
    {
        if (Empty) {
            Left = left, Top = top, Right = right, Bottom = bottom;
            Empty = false;
            return;
        }
        Left = std::min(Left, left);
        Top = std::min(Top, top);
        Right = std::max(Right, right);
        Bottom = std::max(Bottom, bottom);
    }
};

class MacrocellReader {
public:
    MacrocellReader(PatternStream& stream, const PatternArea& frame) : stream_(stream), frame_(frame)
    {
        nodes_.emplace_back(); // 0: the empty node of any level
    }

    Pattern Read()
    {
        stream_.SkipLine();
        std::string rule;
        for (;;) {
            const int c = stream_.Peek();
            if (c == EndOfFile)
                break;
            if (c == '#') {
                stream_.Get();
                if (stream_.Peek() == 'R') {
                    stream_.Get();
                    rule = Trimmed(stream_.RestOfLine(MaxRuleLength));
                } else {
                    stream_.SkipLine();
                }
            } else if (c == '\n') {
                stream_.Get();
            } else if (c == '.' || c == '*' || c == '$') {
                ReadLeaf();
            } else if (IsDigit(c)) {
                ReadNode(rule);
            } else {
                stream_.Fail("nieoczekiwany znak " + ShownCharacter(c) +
                             " (węzeł macrocell to wiersze z \u201E.\u201D, \u201E*\u201D i \u201E$\u201D albo "
                             "\u201Epoziom nw ne sw se\u201D)");
            }
        }
        Pattern pattern = Cells();
        pattern.Rule = rule;
        return pattern;
    }

private:
    void ReadLeaf()
    {
        Node node;
        node.Level = 3;
        node.Leaf = true;
        std::int64_t row = 0;
        std::int64_t column = 0;
        for (int c = stream_.Get(); c != '\n' && c != EndOfFile; c = stream_.Get()) {
            if (c == '$') {
                ++row;
                column = 0;
                continue;
            }
            if (c != '.' && c != '*')
                stream_.Fail("nieoczekiwany znak " + ShownCharacter(c) + " w liściu");
            if (row > 7 || column > 7)
                stream_.Fail("liść ma więcej niż 8 \u00D7 8 komórek");
            if (c == '*') {
                node.Rows[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(1U << column);
                node.Grow(column, row, column, row);
            }
            ++column;
        }
        nodes_.push_back(node);
    }

    void ReadNode(const std::string& rule)
    {
        Node node;
        node.Level = ReadInteger(stream_, "poziom węzła");
        if (node.Level < 1 || node.Level > MaxLevel)
            stream_.Fail("poziom węzła " + std::to_string(node.Level) + " (może być od 1 do " +
                         std::to_string(MaxLevel) + ")");
        const std::int64_t half = std::int64_t{1} << (node.Level - 1);
        for (std::size_t k = 0; k < 4; ++k) {
            const std::int64_t child = ReadInteger(stream_, "węzeł potomny");
            if (child < 0)
                stream_.Fail("ujemny numer węzła");
            node.Children[k] = child;
            const std::int64_t x = (k % 2) * half;
            const std::int64_t y = static_cast<std::int64_t>(k / 2) * half;
            if (node.Level == 1) {
                if (child > 1)
                    stream_.Refuse("plik w formacie macrocell z regułą wielostanową" +
                                   (rule.empty() ? std::string() : " \u201E" + rule + "\u201D") +
                                   " (komórka w stanie " + std::to_string(child) +
                                   "), a plansza ma tylko żywe i martwe");
                if (child == 1)
                    node.Grow(x, y, x, y);
                continue;
            }
            if (child >= static_cast<std::int64_t>(nodes_.size()))
                stream_.Fail("odwołanie do węzła " + std::to_string(child) + ", którego jeszcze nie ma");
            const Node& sub = nodes_[static_cast<std::size_t>(child)];
            if (child != 0 && sub.Level != node.Level - 1)
                stream_.Fail("węzeł poziomu " + std::to_string(node.Level) + " z węzłem " + std::to_string(child) +
                             " poziomu " + std::to_string(sub.Level) + " w środku");
            if (!sub.Empty)
                node.Grow(x + sub.Left, y + sub.Top, x + sub.Right, y + sub.Bottom);
        }
        ExpectLineEnd(stream_, "węźle");
        nodes_.push_back(node);
    }

    // The live cells of the last node, the whole pattern.
    Pattern Cells() const
    {
        PatternCells cells(frame_);
        const Node& root = nodes_.back();
        if (root.Empty)
            return cells.Take();
        // The box first: a pattern too large is never walked.
        cells.Include(root.Left, root.Top, root.Right, root.Bottom);
        if (cells.Fits())
            AddCells(cells, nodes_.size() - 1, 0, 0);
        return cells.Take();
    }

    // Only the nodes with live cells are walked, and their cells all lie in
    // the box, which fits the frame: the walk is short.
    void AddCells(PatternCells& cells, std::size_t index, std::int64_t x, std::int64_t y) const
    {
        const Node& node = nodes_[index];
        if (index == 0 || node.Empty)
            return;
        if (node.Leaf) {
            for (std::int64_t row = 0; row < 8; ++row)
                for (std::int64_t column = 0; column < 8; ++column)
                    if ((node.Rows[static_cast<std::size_t>(row)] >> column) & 1U)
                        cells.Add(x + column, y + row);
            return;
        }
        const std::int64_t half = std::int64_t{1} << (node.Level - 1);
        for (std::size_t k = 0; k < 4; ++k) {
            const std::int64_t cx = x + static_cast<std::int64_t>(k % 2) * half;
            const std::int64_t cy = y + static_cast<std::int64_t>(k / 2) * half;
            if (node.Level == 1) {
                if (node.Children[k] == 1)
                    cells.Add(cx, cy);
            } else {
                AddCells(cells, static_cast<std::size_t>(node.Children[k]), cx, cy);
            }
        }
    }

    PatternStream& stream_;
    PatternArea frame_;
    std::vector<Node> nodes_;
};

} // namespace

Pattern ReadMacrocell(PatternStream& stream, const PatternArea& frame) { return MacrocellReader(stream, frame).Read(); }
