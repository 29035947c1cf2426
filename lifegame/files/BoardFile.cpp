#include "BoardFile.h"

#include "DataPath.h"
#include "Errors.h"
#include "PatternFile.h"

#include <algorithm>
#include <array>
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
    return BoardRules{std::string(first), std::string(second), std::nullopt, std::nullopt};
}

std::string Quoted(std::string_view text) { return "\u201E" + std::string(text) + "\u201D"; }

bool EndsWith(std::string_view name, std::string_view ending)
{
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The grid of a rule's suffix after its colon: "P" or "T", then the width
// and, after a comma, the height (the width when none is given).
std::optional<GridSize> ParseGrid(std::string_view grid)
{
    grid.remove_prefix(1);
    GridSize size;
    const auto number = [&grid](std::int64_t& value) {
        if (grid.empty() || !std::isdigit(static_cast<unsigned char>(grid.front())))
            return false;
        value = 0;
        while (!grid.empty() && std::isdigit(static_cast<unsigned char>(grid.front()))) {
            value = value * 10 + (grid.front() - '0');
            if (value > 1'000'000'000)
                return false;
            grid.remove_prefix(1);
        }
        return true;
    };
    if (!number(size.Width))
        return std::nullopt;
    size.Height = size.Width;
    if (!grid.empty() && grid.front() == ',') {
        grid.remove_prefix(1);
        if (!number(size.Height))
            return std::nullopt;
    }
    if (!grid.empty())
        return std::nullopt;
    return size;
}

// Why a rule that ParseBoardRule does not take cannot be played here.
std::string RefusedRule(std::string_view rule, PatternFileFormat format)
{
    const std::string quoted = Quoted(rule);
    const std::size_t colon = rule.find(':');
    if (colon != std::string_view::npos && colon + 1 < rule.size()) {
        const char grid = static_cast<char>(std::toupper(static_cast<unsigned char>(rule[colon + 1])));
        const std::string board = "reguła " + quoted + " opisuje planszę zszytą ";
        const std::string ours = ", a ta plansza ma brzegi albo krawędzie zawijane jak torus";
        if (grid == 'K')
            return board + "jak butelka Kleina" + ours;
        if (grid == 'C')
            return board + "jak powierzchnia krzyżowa" + ours;
        if (grid == 'S')
            return board + "jak sfera" + ours;
    }
    // Multi-state rules: Generations ("B2/S/C3", "23/3/4", "B3/S23/G4"),
    // and the named ones that carry a history or more kinds of cell.
    const std::string_view named = rule.substr(0, colon);
    const std::array<std::string_view, 4> endings{"history", "super", "wireworld", "stateinvestigator"};
    const bool multiState = std::count(named.begin(), named.end(), '/') == 2 ||
                            std::any_of(endings.begin(), endings.end(),
                                        [named](std::string_view ending) { return EndsWith(named, ending); });
    if (multiState)
        return "plik w formacie " + PatternFormatName(format) + " z regułą wielostanową " + quoted +
               " (plansza ma tylko komórki żywe i martwe)";
    return "nieznana reguła " + quoted + " (plansza gra według reguł postaci B3/S23)";
}

std::string Side(std::int64_t cells) { return cells == 0 ? "\u221E" : std::to_string(cells); }

std::string SizeText(std::int64_t width, std::int64_t height) { return Side(width) + " \u00D7 " + Side(height); }

std::string TooLargeReason(const Pattern& cells, std::int32_t width, std::int32_t height)
{
    return cells.Width > 0 && cells.Height > 0 ? "wzór ma " + SizeText(cells.Width, cells.Height) +
                                                     " komórek, a plansza tylko " + SizeText(width, height)
                                               : "wzór jest większy niż plansza " + SizeText(width, height);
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
    std::optional<GridSize> size;
    if (const std::size_t colon = rule.find(':'); colon != std::string_view::npos) {
        const std::string_view grid = rule.substr(colon + 1);
        if (grid.empty() || (std::toupper(grid.front()) != 'P' && std::toupper(grid.front()) != 'T'))
            return std::nullopt;
        wrap = std::toupper(grid.front()) == 'T';
        size = ParseGrid(grid);
        if (!size)
            return std::nullopt;
        rule = rule.substr(0, colon);
    }
    const std::size_t slash = rule.find('/');
    // One lettered part alone, as "B234", has no digits on the other side.
    const bool survivalAlone = !rule.empty() && std::toupper(rule.front()) == 'S';
    const std::string_view first = slash == std::string_view::npos ? rule : rule.substr(0, slash);
    const std::string_view second =
        slash == std::string_view::npos ? (survivalAlone ? "B" : "S") : rule.substr(slash + 1);
    std::optional<BoardRules> rules;
    if (slash != std::string_view::npos && IsRuleDigits(first) && IsRuleDigits(second))
        rules = BoardRules{std::string(second), std::string(first), std::nullopt, std::nullopt};
    else
        rules = ParseLettered(first, second);
    if (rules) {
        rules->WrapEdges = wrap;
        rules->Grid = size;
    }
    return rules;
}

OpenedBoard ReadBoardFile(const std::string& path, std::int32_t width, std::int32_t height)
{
    PatternRead read = ReadAnyPatternFile(path, PatternArea{width, height});
    OpenedBoard board{std::move(read.Cells), std::nullopt, {}};
    const Pattern& cells = board.Cells;
    if (cells.TooLarge || cells.Width > width || cells.Height > height)
        throw platform::InOutError(path, TooLargeReason(cells, width, height));
    if (cells.Rule.empty())
        return board;
    board.Rules = ParseBoardRule(cells.Rule);
    if (!board.Rules)
        throw platform::InOutError(path, RefusedRule(cells.Rule, read.Format));
    if (const std::optional<GridSize>& grid = board.Rules->Grid; grid && *grid != GridSize{width, height})
        board.Notice =
            "Plik " + Quoted(platform::AbsolutePath(path)) + " opisuje planszę " + SizeText(grid->Width, grid->Height) +
            (board.Rules->WrapEdges.value_or(false) ? " o zawijanych krawędziach" : " zamkniętą") + ", a ta ma " +
            SizeText(width, height) + ": wzór gra na planszy " + SizeText(width, height) + ".";
    return board;
}

Pattern ReadPastedPattern(const std::string& text, std::int32_t width, std::int32_t height)
{
    // The beginning of every message about a text that holds no pattern.
    const std::string noPattern = "Schowek nie zawiera wzoru";
    Pattern read = ReadPatternText(text, noPattern, PatternArea{width, height});
    if (read.TooLarge || read.Width > width || read.Height > height)
        throw platform::Error(noPattern + ", który zmieści się na planszy: " + TooLargeReason(read, width, height) +
                              ".");
    if (std::none_of(read.Cells.begin(), read.Cells.end(), [](std::uint8_t cell) { return cell != DeadCell; }))
        throw platform::Error(noPattern + ": nie ma w nim żywej komórki.");
    return read;
}

std::string PlaintextBoardText(const CLifeSimulation& engine)
{
    std::string text = "!lifegame board\n";
    for (std::int32_t row = 1; row <= engine.GetHeight(); ++row) {
        for (std::int32_t column = 1; column <= engine.GetWidth(); ++column)
            text += engine.CellAt(column, row) != 0 ? 'O' : '.';
        text += '\n';
    }
    return text;
}

BoardSaveTarget BoardSaveTargetFor(const std::string& path)
{
    if (EndsWith(path, ".rle"))
        return {path, BoardFileFormat::Rle};
    if (EndsWith(path, ".cells") || EndsWith(path, ".txt"))
        return {path, BoardFileFormat::Plaintext};
    return {path + ".rle", BoardFileFormat::Rle};
}

const std::vector<PatternFileKind>& PatternFileKinds()
{
    static const std::vector<PatternFileKind> kinds{
        {"RLE", {"*.rle", "*.rle.gz"}},
        {"Tekstowe", {"*.cells", "*.cells.gz", "*.txt", "*.txt.gz"}},
        {"Life 1.05 i 1.06", {"*.lif", "*.lif.gz", "*.life", "*.life.gz"}},
        {"Macrocell", {"*.mc", "*.mc.gz"}},
    };
    return kinds;
}

namespace {

std::string Entry(const std::string& name, const std::vector<std::string>& globs)
{
    std::string entry = name + " (";
    for (std::size_t k = 0; k < globs.size(); ++k)
        entry += (k > 0 ? " " : "") + globs[k];
    return entry + ")";
}

} // namespace

std::string PatternOpenFilter()
{
    std::vector<std::string> all;
    for (const PatternFileKind& kind : PatternFileKinds())
        all.insert(all.end(), kind.Globs.begin(), kind.Globs.end());
    std::string filter = Entry("Wszystkie wzory", all);
    for (const PatternFileKind& kind : PatternFileKinds())
        filter += ";;" + Entry(kind.Name, kind.Globs);
    return filter + ";;Wszystkie pliki (*)";
}

std::string PatternSaveFilter()
{
    return "RLE z kolorami (*.rle);;Tekstowe, bez kolorów (*.cells *.txt);;Wszystkie pliki (*)";
}
