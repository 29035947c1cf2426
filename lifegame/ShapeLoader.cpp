/*
 * Takes a pattern from a catalogue field or a path to a filled preview. The field is resolved to a
 * path, the path's ending picks the format, and the matching reader runs under a guard that clears
 * the preview if it throws.
 */
#include "ShapeLoader.h"

#include "DataPath.h"
#include "PatternFile.h"
#include "ShapeFile.h"

#include <algorithm>
#include <filesystem>
#include <vector>

std::string FindShapeFile(const std::string& cataloguePath, std::string_view field, TextEncoding encoding)
{
    // An empty catalogue path leaves this list empty, so no extra directory is passed to the
    // lookups.
    std::vector<std::string> beside;
    if (!cataloguePath.empty())
        beside.push_back(std::filesystem::path(cataloguePath).parent_path().string());
    const std::string decoded = ShapeDirectory + DecodeField(field, encoding);
    const std::string raw = ShapeDirectory + std::string(field);
    if (raw != decoded && platform::LookUpDataFile(decoded, beside).Path.empty()) {
        platform::DataFileLookup found = platform::LookUpDataFile(raw, beside);
        // A member of a local object is not moved on return by itself, hence the explicit move.
        if (!found.Path.empty())
            return std::move(found.Path);
    }
    return platform::FindDataFile(decoded, beside);
}

PatternFormat PatternFormatOf(std::string_view path)
{
    const auto endsWith = [path](std::string_view extension) {
        // The length test must come first, or a short path would be read from before its start.
        // Only the path's letters are folded, so the extension passed in must be lower case:
        // "GLIDER.RLE" matches ".rle".
        return path.size() >= extension.size() &&
               std::equal(extension.begin(), extension.end(),
                          path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                          [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
    };
    if (endsWith(".rle"))
        return PatternFormat::Rle;
    if (endsWith(".cells"))
        return PatternFormat::Plaintext;
    // A path with any other ending, or none, is read as a shape file.
    return PatternFormat::Shape;
}

namespace {

void ReadWith(PatternFormat format, ShapePreview& state, const std::string& path)
{
    switch (format) {
    case PatternFormat::Rle: return LoadRleFile(state, path);
    case PatternFormat::Plaintext: return LoadPlaintextFile(state, path);
    case PatternFormat::Shape: break;
    }
    LoadShapeFile(state, path);
}

} // namespace

void LoadPattern(ShapePreview& state, const std::string& path) { LoadPattern(state, path, PatternFormatOf(path)); }

void LoadPattern(ShapePreview& state, const std::string& path, PatternFormat format)
{
    // The one place that empties the preview after a failure: a reader may
    // fail after it has set cells and the shape numbers.
    ClearOnFailure cleared(state);
    ReadWith(format, state, path);
    // Reached only when the reader returned normally; an exception leaves the guard armed.
    cleared.Done();
}

void LoadCatalogueShape(ShapePreview& state, const std::string& cataloguePath, std::string_view field,
                        TextEncoding encoding)
{
    // The path is looked up before LoadPattern sets up its guard. Clearing first means that a
    // lookup that throws cannot leave the previous shape on show.
    ClearPreview(state);
    LoadPattern(state, FindShapeFile(cataloguePath, field, encoding));
}
