#pragma once
// Saving a file from a window: a read-only file is replaced only when the
// user says so.

#include <QString>
#include <string>
#include <string_view>

class QWidget;

namespace platform {

// The question asked before a read-only file is replaced, naming its full
// path.
QString ReadOnlyQuestion(const std::string& path);

// Saves as platform::SaveFile does; when the file is read-only, first asks
// the user whether to replace it ("Nie" by default and on Esc) and then
// replaces it keeping it read-only, or leaves it. Returns whether the file
// was saved. Throws FileSaveError when the save fails.
bool SaveFileAsking(QWidget* parent, const std::string& path, std::string_view bytes);

} // namespace platform
