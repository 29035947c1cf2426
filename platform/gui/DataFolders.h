#pragma once
// The data folders of an installed program, by the desktop's conventions.

#include <QString>
#include <string>
#include <vector>

namespace platform {

// Where the program's data files are looked for after the working
// directory, best first: the user's data folder ($XDG_DATA_HOME/<program>,
// by default ~/.local/share/<program>), the installed ones
// (<folder>/<program> for each folder of $XDG_DATA_DIRS, by default
// /usr/local/share and /usr/share), and last ../share/<program> beside the
// executable, so that a program installed under any prefix finds its own
// data. Each folder appears once. Needs the application object.
std::vector<std::string> StandardDataFolders(const QString& program);

// Makes StandardDataFolders the folders that data files are looked up in.
void UseStandardDataFolders(const QString& program);

} // namespace platform
