// Fuzzes the catalogue reader ("rules.txt", "shapelist.txt"): line division,
// field splitting and the entries built from them, from arbitrary bytes.
//
// Invariants: the lines hold no line break and no NUL and account for every
// break of the text; the fields and the spaces between them make up the line
// exactly, no field is empty, and a field ends only at a space outside a
// quoted stretch or at the end of the line; the entries are the lines that
// have fields, in order, each knowing its file and line number, with names
// in valid UTF-8 free of underscores, in the encoding the text shows (a
// byte-order mark left out of the first line); a
// missing field is the documented list-index error, and reading a readable
// file raises nothing.

#include "Catalogue.h"
#include "CodePage.h"
#include "Errors.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// The number of lines the text divides into: one per break (CR LF counts
// once), plus an unfinished last line.
std::size_t ExpectedLineCount(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (IsBreak(text[i]))
            ++breaks;
    }
    const bool unfinished = !text.empty() && !IsBreak(text.back());
    return breaks + (unfinished ? 1 : 0);
}

void CheckLines(std::string_view text, const std::vector<std::string>& lines)
{
    FUZZ_CHECK(lines.size() == ExpectedLineCount(text));
    std::string joined;
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        joined += line;
    }
    // Dropping the breaks from the text (up to a NUL) leaves the lines.
    std::string expected;
    for (char c : text.substr(0, text.find('\0')))
        if (!IsBreak(c))
            expected += c;
    FUZZ_CHECK(joined == expected);
}

// Whether a quoted stretch is still open at the end of the field.
bool EndsInsideQuotes(std::string_view field)
{
    char open = 0;
    for (char c : field) {
        if (open == 0 && (c == '"' || c == '\''))
            open = c;
        else if (c == open)
            open = 0;
    }
    return open != 0;
}

void CheckFields(std::string_view line, const std::vector<std::string>& fields)
{
    std::size_t at = 0;
    for (const std::string& field : fields) {
        FUZZ_CHECK(!field.empty());
        while (at < line.size() && line[at] == ' ')
            ++at;
        FUZZ_CHECK(line.substr(at, field.size()) == field);
        at += field.size();
        // A field stops at a space outside quotes, or runs to the line's end.
        FUZZ_CHECK(at == line.size() || (line[at] == ' ' && !EndsInsideQuotes(field)));
    }
    FUZZ_CHECK(line.find_first_not_of(' ', at) == std::string_view::npos);
    // Without quotes the rule is plain splitting at spaces.
    if (line.find_first_of("\"'") == std::string_view::npos) {
        std::size_t words = 0;
        for (std::size_t i = 0; i < line.size(); ++i)
            words += line[i] != ' ' && (i == 0 || line[i - 1] == ' ');
        FUZZ_CHECK(fields.size() == words);
    }
}

void CheckEntry(const CatalogueEntry& entry, const std::vector<std::string>& fields, std::size_t line,
                TextEncoding encoding)
{
    FUZZ_CHECK(entry.Encoding == encoding);
    FUZZ_CHECK(entry.Fields == fields);
    FUZZ_CHECK(entry.Line == line && !entry.FileName.empty());
    FUZZ_CHECK(fuzzsupport::IsValidUtf8(entry.DisplayName));
    FUZZ_CHECK(entry.DisplayName.find('_') == std::string::npos);
    FUZZ_CHECK(!entry.DisplayName.empty());
    FUZZ_CHECK(&entry.Field(fields.size() - 1) == &entry.Fields.back());
    bool refused = false;
    try {
        entry.Field(fields.size());
    } catch (const platform::ListIndexError&) {
        refused = true;
    }
    FUZZ_CHECK(refused);
    FUZZ_CHECK(fuzzsupport::IsValidUtf8(DecodeField(fields.back(), entry.Encoding)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::MemoryFile file;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // UTF-8 exactly when marked, or when valid with a byte above ASCII and
    // only characters Windows-1250 can hold.
    const bool marked = text.starts_with("\xEF\xBB\xBF");
    const bool high = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    const TextEncoding encoding = marked || (high && fuzzsupport::IsValidUtf8(text) && platform::FitsCp1250(text))
                                      ? TextEncoding::Utf8
                                      : TextEncoding::Windows1250;
    if (marked)
        text.remove_prefix(3);

    const std::vector<std::string> lines = SplitLines(text);
    CheckLines(text, lines);
    // The lines that hold fields: their fields and their numbers from 1.
    std::vector<std::vector<std::string>> withFields;
    std::vector<std::size_t> lineNumbers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> fields = SplitFields(lines[i]);
        CheckFields(lines[i], fields);
        if (!fields.empty()) {
            withFields.push_back(std::move(fields));
            lineNumbers.push_back(i + 1);
        }
    }

    file.Write(data, size);
    const std::vector<CatalogueEntry> entries = ReadCatalogue(file.Path());
    FUZZ_CHECK(entries.size() == withFields.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        CheckEntry(entries[i], withFields[i], lineNumbers[i], encoding);
    return 0;
}
