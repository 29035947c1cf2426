/*
 * Turns UTF-8 that arrives in arbitrary pieces into code, line by line. Encode joins each piece to
 * the bytes held back before, holds back an unfinished end and passes the rest to EncodeComplete,
 * which splits it at line ends. LineCharacters cuts a line into characters, and EncodeCharacters
 * looks each one up or hands it to Report. The position, the held bytes and the characters already
 * reported last across calls, so one LineEncoder serves one text, and Finish has to follow the
 * last piece.
 */
#include "LineEncoder.h"

#include "UserCharacters.h"
#include "Utf8.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace morse {

namespace {

// A byte that is not part of valid UTF-8 travels as the lone surrogate
// U+DC80 + byte, which no decoded text holds, so that it keeps its place
// among the characters.
constexpr char32_t StrayByteBase = 0xDC80;

bool IsStrayByte(char32_t c) { return c >= StrayByteBase && c <= StrayByteBase + 0xFF; }

// The cast keeps a byte above 0x7F from turning negative where char is signed.
bool IsAsciiAlphanumeric(char c) { return CodePosition(static_cast<unsigned char>(c)).has_value(); }

// How many bytes at the end of text may begin a prosign still being typed:
// "<" and up to MaxProsignLetters letters or digits, on the last line.
std::size_t OpenProsignTail(std::string_view text)
{
    const std::size_t open = text.rfind('<');
    if (open == std::string_view::npos || text.size() - open - 1 > MaxProsignLetters)
        return 0;
    // Anything but letters and digits after the "<", a closing ">" included, means nothing is
    // open. "ab<SK" gives 3, the "<" counted.
    const std::string_view letters = text.substr(open + 1);
    return std::all_of(letters.begin(), letters.end(), IsAsciiAlphanumeric) ? text.size() - open : 0;
}

// The characters a reader sees in a line of UTF-8 (no line end), with each
// stray byte as a character of its own.
std::vector<std::u32string> LineCharacters(std::string_view line)
{
    std::vector<std::u32string> characters;
    // Plain ASCII, the usual text, is one character a byte: no grapheme
    // search needed.
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        characters.reserve(line.size());
        for (char c : line)
            characters.emplace_back(1, static_cast<char32_t>(c));
        return characters;
    }
    // Valid sequences gather into a run that is split as a whole, since a character may span
    // several of them; a stray byte ends the run. For "ż", 0xFF, "a" the run 0..2 is added, then
    // U+DD7F, then the run 3..4.
    std::size_t runStart = 0;
    const auto addRun = [&](std::size_t end) {
        if (end == runStart)
            return;
        const std::string_view run = line.substr(runStart, end - runStart);
        const auto found = UserCharacters(QString::fromUtf8(run.data(), static_cast<qsizetype>(run.size())));
        characters.insert(characters.end(), found.begin(), found.end());
    };
    for (std::size_t at = 0; at < line.size();) {
        if (const std::size_t length = platform::Utf8SequenceLength(line.substr(at))) {
            at += length;
            continue;
        }
        addRun(at);
        characters.emplace_back(1, StrayByteBase + static_cast<unsigned char>(line[at]));
        runStart = ++at;
    }
    addRun(line.size());
    return characters;
}

bool IsBlank(const std::u32string& character)
{
    // QChar holds a single UTF-16 unit, so a code point above 0xFFFF must be ruled out before the
    // cast.
    return character.size() == 1 && character.front() <= 0xFFFF && !IsStrayByte(character.front()) &&
           QChar(static_cast<char16_t>(character.front())).isSpace();
}

std::string Utf8(const std::u32string& text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

std::string CodePointName(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// How the warning shows a character: as itself where it can be seen.
std::string Shown(const std::u32string& character)
{
    const char32_t first = character.front();
    if (IsStrayByte(first)) {
        char shown[8];
        std::snprintf(shown, sizeof shown, "\\x%02X", static_cast<unsigned>(first - StrayByteBase));
        return shown;
    }
    // The first code point decides for the whole character, but every code point is then named,
    // separated by spaces.
    const QChar::Category category = QChar::category(first);
    if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_NotAssigned ||
        category == QChar::Other_PrivateUse || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph) {
        std::string names;
        for (char32_t c : character)
            names += (names.empty() ? "" : " ") + CodePointName(c);
        return names;
    }
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
        category == QChar::Mark_Enclosing)
        return "\u25CC" + Utf8(character);
    return Utf8(character);
}

} // namespace

LineEncoder::LineEncoder(char separator, Alphabet alphabet) : separator_(separator), alphabet_(alphabet)
{
    FillCodeTable(table_);
}

std::string LineEncoder::Encode(std::string_view utf8, std::vector<Unsendable>& firstSeen)
{
    // The held bytes go in front of the new piece, so a character or prosign split between calls
    // is whole again here.
    std::string text = std::move(waiting_);
    text.append(utf8);
    const std::size_t lineStart = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    const std::string_view lastLine = std::string_view(text).substr(lineStart);
    // Both lengths count back from the end of the text, so the larger one covers both. Only the
    // last line is searched: a "<" before a line end is never held.
    const std::size_t held =
        std::max(platform::Utf8IncompleteTail(lastLine), alphabet_ == Alphabet::Full ? OpenProsignTail(lastLine) : 0);
    waiting_ = text.substr(text.size() - held);
    text.resize(text.size() - held);
    return EncodeComplete(text, firstSeen);
}

std::string LineEncoder::Finish(std::vector<Unsendable>& firstSeen)
{
    const std::string text = std::move(waiting_);
    // A moved-from string has an unspecified value; clearing it keeps the same bytes from being
    // encoded twice.
    waiting_.clear();
    return EncodeComplete(text, firstSeen);
}

std::string LineEncoder::EncodeComplete(std::string_view utf8, std::vector<Unsendable>& firstSeen)
{
    std::string code;
    while (!utf8.empty()) {
        const std::size_t end = utf8.find('\n');
        EncodeCharacters(LineCharacters(utf8.substr(0, end)), code, firstSeen);
        // Without a line end the line goes on in the next piece, so line_ and column_ stay as they
        // are.
        if (end == std::string_view::npos)
            break;
        code += '\n';
        ++line_;
        column_ = 0;
        utf8.remove_prefix(end + 1);
    }
    return code;
}

void LineEncoder::EncodeCharacters(const std::vector<std::u32string>& characters, std::string& code,
                                   std::vector<Unsendable>& firstSeen)
{
    for (std::size_t at = 0; at < characters.size(); ++at) {
        const std::u32string& character = characters[at];
        if (character == U"\r")
            continue;
        // Blanks and characters without a code count as columns too; a carriage return, skipped
        // above, does not.
        ++column_;
        if (IsBlank(character)) {
            code += separator_;
            continue;
        }
        std::string_view known;
        // Declared outside the branch that fills it because known is only a view and is still read
        // after that branch.
        std::string prosign;
        if (character.size() == 1)
            if (const auto position = CodePosition(character.front()))
                known = table_[*position];
        // The table comes first, then a prosign, then the extra codes; the last two are tried only
        // in the full alphabet.
        if (known.empty() && alphabet_ == Alphabet::Full) {
            if (const std::size_t length = ProsignLength(characters, at)) {
                prosign = ProsignCode(table_, characters, at, length);
                known = prosign;
                // The loop and the count above have already taken one character. A prosign of 4
                // characters starting at column 5 leaves column_ at 8, and the loop's own step
                // moves past its last character.
                column_ += length - 1;
                at += length - 1;
            } else {
                known = ExtraCode(character);
            }
        }
        if (known.empty()) {
            Report(character, firstSeen);
            continue;
        }
        code += known;
        code += separator_;
    }
}

void LineEncoder::Report(const std::u32string& character, std::vector<Unsendable>& firstSeen)
{
    // insert tells whether the character is new to the set, so a repeat is dropped even in a later
    // call.
    if (reported_.insert(character).second)
        firstSeen.push_back({Shown(character), line_, column_});
}

std::string WarningLine(const Unsendable& character)
{
    const std::string where =
        "wiersz " + std::to_string(character.Line) + ", kolumna " + std::to_string(character.Column) + ": ";
    // A literal backslash is shown as itself, one byte long, so it cannot be taken for an escaped
    // stray byte such as "\xFF".
    if (character.Shown.size() == 4 && character.Shown.starts_with("\\x"))
        return where + "bajt " + character.Shown + " nie należy do tekstu UTF-8, pominięty";
    return where + "znak \u201E" + character.Shown + "\u201D nie ma kodu Morse'a, pominięty";
}

} // namespace morse
