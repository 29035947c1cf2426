#pragma once
// Loading a shape into the shape tool's preview: finding the file that a
// catalogue names and choosing its reader by the file name's extension.

#include "Catalogue.h"
#include "ShapePreview.h"

#include <string>
#include <string_view>

// The folder beside a shape catalogue that holds its shape files.
inline constexpr const char* ShapeDirectory = "shapes/";

// The path to read for the shape file that a file-name field of the catalogue
// at cataloguePath (empty: no catalogue) names: the shapes folder beside that
// catalogue first, then "shapes/" by the data-file lookup (working directory,
// then data folders). The field is looked up decoded as its catalogue's
// encoding; when that name is found nowhere but the field's raw bytes are (a
// file copied from an old disk), those. Throws platform::FileOpenError,
// naming the decoded name, when neither is found.
std::string FindShapeFile(const std::string& cataloguePath, std::string_view field,
                          TextEncoding encoding = TextEncoding::Windows1250);

enum class PatternFormat { Shape, Rle, Plaintext };

// The format a file name's extension stands for, in any letter case:
// ".rle", ".cells"; any other name is a shape file.
PatternFormat PatternFormatOf(std::string_view path);

// Reads the file at path into the preview with the reader its extension
// chooses (ReadRleFile, ReadPlaintextFile or ReadShapeFile, for the
// preview's frame) and shows the pattern with ShowInPreview.
//
// The preview and the four shape numbers are cleared first (the preview is
// sized to fit PreviewWidth and PreviewHeight if it is not yet), and again
// when the reader fails, whether the file cannot be opened, is malformed or
// fails half-way through: a failed load always leaves an empty preview.
void LoadPattern(ShapePreview& state, const std::string& path);
// The same with the reader of the given format, whatever the file's name.
void LoadPattern(ShapePreview& state, const std::string& path, PatternFormat format);

// Reads the shape file that a file-name field of the catalogue at
// cataloguePath names, found by FindShapeFile, with LoadPattern. The preview
// is cleared first either way, so that a shape found nowhere leaves it empty.
void LoadCatalogueShape(ShapePreview& state, const std::string& cataloguePath, std::string_view field,
                        TextEncoding encoding);
