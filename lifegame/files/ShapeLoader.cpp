#include "ShapeLoader.h"

#include "DataPath.h"
#include "PatternFile.h"
#include "ShapeFile.h"

#include <algorithm>
#include <filesystem>
#include <vector>

std::string FindShapeFile(const std::string& cataloguePath, std::string_view field, TextEncoding encoding)
{
    std::vector<std::string> beside;
    if (!cataloguePath.empty())
        beside.push_back(std::filesystem::path(cataloguePath).parent_path().string());
    const std::string decoded = ShapeDirectory + DecodeField(field, encoding);
    const std::string raw = ShapeDirectory + std::string(field);
    if (raw != decoded && platform::LookUpDataFile(decoded, beside).Path.empty()) {
        platform::DataFileLookup found = platform::LookUpDataFile(raw, beside);
        if (!found.Path.empty())
            return std::move(found.Path);
    }
    return platform::FindDataFile(decoded, beside);
}

PatternFormat PatternFormatOf(std::string_view path)
{
    const auto endsWith = [path](std::string_view extension) {
        return path.size() >= extension.size() &&
               std::equal(extension.begin(), extension.end(),
                          path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                          [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
    };
    if (endsWith(".rle"))
        return PatternFormat::Rle;
    if (endsWith(".cells"))
        return PatternFormat::Plaintext;
    return PatternFormat::Shape;
}

namespace {

Pattern ReadWith(PatternFormat format, const std::string& path, const PatternArea& frame)
{
    switch (format) {
    case PatternFormat::Rle: return ReadRleFile(path, frame);
    case PatternFormat::Plaintext: return ReadPlaintextFile(path, frame);
    case PatternFormat::Shape: break;
    }
    return ReadShapeFile(path, frame);
}

} // namespace

void LoadPattern(ShapePreview& state, const std::string& path) { LoadPattern(state, path, PatternFormatOf(path)); }

void LoadPattern(ShapePreview& state, const std::string& path, PatternFormat format)
{
    // A reader that fails leaves the preview empty; so does one that fails
    // to open the file.
    ClearOnFailure cleared(state);
    ShowInPreview(state, ReadWith(format, path, PreviewArea(state)));
    cleared.Done();
}

void LoadCatalogueShape(ShapePreview& state, const std::string& cataloguePath, std::string_view field,
                        TextEncoding encoding)
{
    ClearPreview(state);
    LoadPattern(state, FindShapeFile(cataloguePath, field, encoding));
}
