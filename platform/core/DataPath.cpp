#include "DataPath.h"

#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace platform {

namespace {

std::vector<std::string>& Folders()
{
    static std::vector<std::string> folders;
    return folders;
}

// Anything stands under the path: a file, a folder, a pipe, or something
// that cannot be looked at (no access), whose reader then says why. Only a
// path that leads nowhere lets the lookup go on.
bool Occupied(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return true;
    return errno != ENOENT && errno != ENOTDIR;
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).lexically_normal().string();
}

} // namespace

void SetDataFolders(std::vector<std::string> folders) { Folders() = std::move(folders); }

const std::vector<std::string>& DataFolders() { return Folders(); }

std::string AbsolutePath(const std::string& fileName)
{
    std::error_code ec;
    auto path = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : path.lexically_normal().string();
}

DataFileLookup LookUpDataFile(const std::string& name, const std::vector<std::string>& first)
{
    DataFileLookup lookup;
    std::vector<std::string> candidates;
    if (std::filesystem::path(name).is_absolute()) {
        candidates.push_back(name);
    } else {
        for (const std::string& folder : first)
            candidates.push_back(InFolder(AbsolutePath(folder), name));
        candidates.push_back(AbsolutePath(name));
        for (const std::string& folder : Folders())
            candidates.push_back(InFolder(AbsolutePath(folder), name));
    }
    for (const std::string& candidate : candidates) {
        if (std::find(lookup.Tried.begin(), lookup.Tried.end(), candidate) != lookup.Tried.end())
            continue;
        lookup.Tried.push_back(candidate);
        if (Occupied(candidate)) {
            lookup.Path = candidate;
            break;
        }
    }
    return lookup;
}

std::string FindDataFile(const std::string& name, const std::vector<std::string>& first)
{
    DataFileLookup lookup = LookUpDataFile(name, first);
    if (!lookup.Path.empty())
        return lookup.Path;
    const std::string here = AbsolutePath(name);
    std::erase(lookup.Tried, here);
    throw FileOpenError(here, ENOENT, lookup.Tried);
}

} // namespace platform
