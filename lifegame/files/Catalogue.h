#pragma once
// Catalogue files: "shapelist.txt" (shapes) and "rules.txt" (rule presets).
// One entry a line, fields separated by spaces. A catalogue is Windows-1250
// text unless it is evidently UTF-8 (see DetectEncoding). Fields are kept as
// the raw bytes of the file; only what is shown or used as a file name is
// decoded to UTF-8.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The two encodings a catalogue may be written in.
enum class TextEncoding { Windows1250, Utf8 };

// One catalogue line that holds at least one field.
struct CatalogueEntry {
    // Field 0 decoded to UTF-8, with every underscore turned into a space.
    std::string DisplayName;
    // All fields of the line in order, field 0 first, bytes as in the file.
    std::vector<std::string> Fields;
    // Where the line came from (full path, line number from 1), so that the
    // message about a missing field can point at the line to repair.
    std::string FileName = {};
    std::size_t Line = 0;
    // The encoding of the catalogue the line came from.
    TextEncoding Encoding = TextEncoding::Windows1250;

    // Field number index. An entry may lack the fields its user needs (a
    // line of a name alone), so a missing field throws
    // platform::ListIndexError naming the entry, the index and, for an entry
    // read from a file, the file and the line.
    const std::string& Field(std::size_t index) const;
};

// Divides a text into lines at CR LF, at LF and at a lone CR. A break at the
// very end adds no empty line; two breaks in a row enclose an empty one. A
// NUL byte ends the text.
std::vector<std::string> SplitLines(std::string_view text);

// Divides one line into fields at runs of spaces (the space alone separates).
// A double quote or an apostrophe opens a stretch that runs to the next same
// character, or to the end of the line, in which spaces do not separate; the
// quotes stay in the field. No field is ever empty.
std::vector<std::string> SplitFields(std::string_view line);

// The UTF-8 byte-order mark.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// The encoding of a catalogue's text: UTF-8 when it starts with the UTF-8
// byte-order mark, or when it is valid UTF-8 throughout, holds at least one
// multi-byte sequence and every character it decodes to is one Windows-1250
// can hold; Windows-1250 otherwise, plain ASCII included (it reads alike
// either way). The last condition keeps a Windows-1250 file whose bytes
// happen to be valid UTF-8 ("KÓŁKO") in Windows-1250: such bytes never
// decode to characters of the code page (see platform::FitsCp1250).
TextEncoding DetectEncoding(std::string_view text);

// Decodes a field of a catalogue in that encoding to UTF-8, for showing or
// as the name of a file on disk. A malformed UTF-8 sequence (possible after
// a byte-order mark) becomes U+FFFD.
std::string DecodeField(std::string_view field, TextEncoding encoding);

// Reads a whole catalogue file: one entry for each line that yields a field,
// in file order, the byte-order mark left out. Throws
// platform::FileOpenError when the file cannot be opened and
// platform::InOutError when it cannot be read.
std::vector<CatalogueEntry> ReadCatalogue(const std::string& fileName);
