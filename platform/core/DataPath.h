#pragma once
// Where the programs find their data files.
//
// A data file is named relative to the working directory and looked up
// there first, so that a folder of the user's own files always wins; then in
// each data folder in turn (the user's own, then the installed ones). The
// lookup is per file: a user may override a single file. The first place
// where anything stands under the name is the one read, even when it proves
// unusable, so that a damaged file is reported rather than passed over.

#include <string>
#include <vector>

namespace platform {

// The folders searched after the working directory, best first. There are
// none until the program sets them: tests and a program started in its data
// folder read the working directory alone.
void SetDataFolders(std::vector<std::string> folders);
const std::vector<std::string>& DataFolders();

struct DataFileLookup {
    // Where the file was found; empty when it was found nowhere.
    std::string Path;
    // Every place looked at, in order, up to the one found.
    std::vector<std::string> Tried;
};

// Looks the name up in the folders `first` (a shape file beside the
// catalogue that names it), then in the working directory, then in the data
// folders. A folder that appears twice is searched once. An absolute name is
// only looked at where it points.
DataFileLookup LookUpDataFile(const std::string& name, const std::vector<std::string>& first = {});

// The full path of a name relative to the current working directory.
std::string AbsolutePath(const std::string& fileName);

// The path to read for the name, by the lookup above. When nothing stands
// under the name anywhere, throws FileOpenError naming the path in the
// working directory, then every other place tried.
std::string FindDataFile(const std::string& name, const std::vector<std::string>& first = {});

} // namespace platform
