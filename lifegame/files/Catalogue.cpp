#include "Catalogue.h"

#include "CodePage.h"
#include "DataFile.h"
#include "DataPath.h"
#include "Errors.h"

#include <algorithm>

namespace {

std::string DisplayNameOf(std::string_view field, TextEncoding encoding)
{
    std::string name = DecodeField(field, encoding);
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// The end of the field that starts at begin: the next space outside a quoted
// stretch, or the end of the line.
std::size_t FieldEnd(std::string_view line, std::size_t begin)
{
    std::size_t i = begin;
    while (i < line.size() && line[i] != ' ') {
        const char c = line[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = line.find(c, i + 1);
            i = close == std::string_view::npos ? line.size() : close + 1;
        } else {
            ++i;
        }
    }
    return i;
}

} // namespace

const std::string& CatalogueEntry::Field(std::size_t index) const
{
    if (index >= Fields.size()) {
        const std::string source = FileName.empty()
                                       ? std::string()
                                       : " (plik \u201E" + FileName + "\u201D, wiersz " + std::to_string(Line) + ")";
        throw platform::ListIndexError("Indeks listy poza zakresem (" + std::to_string(index) + "): pozycja \u201E" +
                                       DisplayName + "\u201D" + source + " nie ma pola o tym numerze.");
    }
    return Fields[index];
}

std::vector<std::string> SplitLines(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(begin));
            break;
        }
        lines.emplace_back(text.substr(begin, end - begin));
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        begin = end + (crlf ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> SplitFields(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    for (;;) {
        i = line.find_first_not_of(' ', i);
        if (i == std::string_view::npos)
            break;
        const std::size_t end = FieldEnd(line, i);
        fields.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return fields;
}

TextEncoding DetectEncoding(std::string_view text)
{
    if (text.starts_with(Utf8Bom))
        return TextEncoding::Utf8;
    const bool multiByte = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    return multiByte && platform::FitsCp1250(text) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
}

std::string DecodeField(std::string_view field, TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? platform::RepairUtf8(field) : platform::Cp1250ToUtf8(field);
}

std::vector<CatalogueEntry> ReadCatalogue(const std::string& fileName)
{
    const std::string bytes = platform::ReadFileBytes(fileName);
    std::string_view text = bytes;
    const TextEncoding encoding = DetectEncoding(text);
    if (text.starts_with(Utf8Bom))
        text.remove_prefix(Utf8Bom.size());
    const std::string fullPath = platform::AbsolutePath(fileName);
    const std::vector<std::string> lines = SplitLines(text);
    std::vector<CatalogueEntry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> fields = SplitFields(lines[i]);
        if (fields.empty())
            continue;
        std::string name = DisplayNameOf(fields.front(), encoding);
        entries.push_back(CatalogueEntry{std::move(name), std::move(fields), fullPath, i + 1, encoding});
    }
    return entries;
}
