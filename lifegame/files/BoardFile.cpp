#include "BoardFile.h"

#include "Errors.h"
#include "PatternFile.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t MaxLineLength = 70;
constexpr std::size_t ColoursPerLine = 64;
constexpr std::size_t MaxRuleDigits = 8;

// Appends RLE items, starting a new line before one that would make the
// line longer than 70 characters.
class RleLines {
public:
    void Add(std::int64_t count, char tag)
    {
        if (count <= 0)
            return;
        std::string item = count > 1 ? std::to_string(count) : std::string();
        item += tag;
        if (line_.size() + item.size() > MaxLineLength)
            Flush();
        line_ += item;
    }
    std::string Finish()
    {
        Add(1, '!');
        Flush();
        return text_;
    }

private:
    void Flush()
    {
        if (!line_.empty())
            text_ += line_ + "\n";
        line_.clear();
    }

    std::string text_;
    std::string line_;
};

std::string RleBody(const CLifeSimulation& engine, std::string& colours)
{
    RleLines lines;
    // The row the RLE stands on; empty rows at the end need no $.
    std::int32_t current = 1;
    for (std::int32_t row = 1; row <= engine.GetHeight(); ++row) {
        std::int32_t last = 0;
        for (std::int32_t column = 1; column <= engine.GetWidth(); ++column)
            if (engine.CellAt(column, row) != 0)
                last = column;
        if (last == 0)
            continue;
        lines.Add(row - current, '$');
        current = row;
        for (std::int32_t column = 1; column <= last;) {
            const bool live = engine.CellAt(column, row) != 0;
            std::int32_t end = column;
            while (end <= last && (engine.CellAt(end, row) != 0) == live) {
                if (live)
                    colours += static_cast<char>('0' + engine.CellAt(end, row));
                ++end;
            }
            lines.Add(end - column, live ? 'o' : 'b');
            column = end;
        }
    }
    return lines.Finish();
}

bool IsRuleDigits(std::string_view digits)
{
    return digits.size() <= MaxRuleDigits &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '8'; });
}

// "B3/S23" or "S23/B3", any letter case.
std::optional<BoardRules> ParseLettered(std::string_view first, std::string_view second)
{
    const auto letter = [](std::string_view part) { return part.empty() ? '\0' : std::toupper(part.front()); };
    if (letter(second) == 'B')
        std::swap(first, second);
    if (letter(first) != 'B' || letter(second) != 'S')
        return std::nullopt;
    first.remove_prefix(1);
    second.remove_prefix(1);
    if (!IsRuleDigits(first) || !IsRuleDigits(second))
        return std::nullopt;
    return BoardRules{std::string(first), std::string(second), std::nullopt};
}

std::string Quoted(std::string_view text) { return "\u201E" + std::string(text) + "\u201D"; }

OpenedBoard ReadBoardPattern(const std::string& path, std::int32_t width, std::int32_t height)
{
    const PatternArea frame{width, height};
    const std::string_view name(path);
    const auto endsWith = [name](std::string_view extension) {
        return name.size() >= extension.size() &&
               std::equal(extension.begin(), extension.end(),
                          name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (endsWith(".rle"))
        return {ReadRleFile(path, frame), std::nullopt};
    if (endsWith(".cells") || endsWith(".txt"))
        return {ReadPlaintextFile(path, frame), std::nullopt};
    return {ReadPatternFile(path, frame), std::nullopt};
}

} // namespace

std::string BoardFileText(const CLifeSimulation& engine)
{
    std::string colours;
    const std::string body = RleBody(engine, colours);
    std::string text = "#C lifegame board\n";
    for (std::size_t k = 0; k < colours.size(); k += ColoursPerLine)
        text += "#C colours: " + colours.substr(k, ColoursPerLine) + "\n";
    const std::string size = std::to_string(engine.GetWidth()) + "," + std::to_string(engine.GetHeight());
    text += "x = " + std::to_string(engine.GetWidth()) + ", y = " + std::to_string(engine.GetHeight()) + ", rule = B" +
            engine.GetBirthRule() + "/S" + engine.GetSurviveRule() + (engine.WrapEdges() ? ":T" : ":P") + size + "\n";
    return text + body;
}

std::optional<BoardRules> ParseBoardRule(std::string_view rule)
{
    std::optional<bool> wrap;
    if (const std::size_t colon = rule.find(':'); colon != std::string_view::npos) {
        const std::string_view grid = rule.substr(colon + 1);
        if (grid.empty() || (std::toupper(grid.front()) != 'P' && std::toupper(grid.front()) != 'T'))
            return std::nullopt;
        wrap = std::toupper(grid.front()) == 'T';
        rule = rule.substr(0, colon);
    }
    const std::size_t slash = rule.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view first = rule.substr(0, slash);
    const std::string_view second = rule.substr(slash + 1);
    std::optional<BoardRules> rules;
    if (IsRuleDigits(first) && IsRuleDigits(second))
        rules = BoardRules{std::string(second), std::string(first), std::nullopt};
    else
        rules = ParseLettered(first, second);
    if (rules)
        rules->WrapEdges = wrap;
    return rules;
}

OpenedBoard ReadBoardFile(const std::string& path, std::int32_t width, std::int32_t height)
{
    OpenedBoard board = ReadBoardPattern(path, width, height);
    const Pattern& cells = board.Cells;
    if (cells.TooLarge || cells.Width > width || cells.Height > height)
        throw platform::InOutError(
            path, cells.Width > 0 && cells.Height > 0
                      ? "wzór ma " + std::to_string(cells.Width) + " \u00D7 " + std::to_string(cells.Height) +
                            " komórek, a plansza tylko " + std::to_string(width) + " \u00D7 " + std::to_string(height)
                      : "wzór jest większy niż plansza " + std::to_string(width) + " \u00D7 " + std::to_string(height));
    if (!cells.Rule.empty()) {
        board.Rules = ParseBoardRule(cells.Rule);
        if (!board.Rules)
            throw platform::InOutError(path, "nieznana reguła " + Quoted(cells.Rule) +
                                                 " (plansza gra według reguł postaci B3/S23)");
    }
    return board;
}

void SetBoard(CLifeSimulation& engine, const OpenedBoard& board)
{
    const std::string birth = board.Rules ? board.Rules->Birth : engine.GetBirthRule();
    const std::string survive = board.Rules ? board.Rules->Survive : engine.GetSurviveRule();
    engine.Reset();
    engine.SetBirthRule(birth);
    engine.SetSurviveRule(survive);
    if (board.Rules && board.Rules->WrapEdges)
        engine.SetWrapEdges(*board.Rules->WrapEdges);
    PlacePattern(board.Cells, engine.GetBoard(), engine.GetWidth(), engine.GetHeight());
}
