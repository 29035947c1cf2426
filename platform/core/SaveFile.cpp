#include "SaveFile.h"

#include "DataPath.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

FileSaveError::FileSaveError(const std::string& fileName, int errnum) : FileSaveError(fileName, SystemReason(errnum)) {}

FileSaveError::FileSaveError(const std::string& fileName, const std::string& reason)
    : Error("Nie można zapisać pliku \u201E" + AbsolutePath(fileName) + "\u201D. " + reason + ".")
{
}

namespace {

// The temporary file: created, written, removed again unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path) : name_(path + ".XXXXXX")
    {
        std::vector<char> pattern(name_.begin(), name_.end());
        pattern.push_back('\0');
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0)
            throw FileSaveError(path, errno);
        name_.assign(pattern.data());
        // mkstemp gives 0600; a saved file gets the usual rights.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Writes, flushes and closes the file; the errno of the step that
    // failed, or 0.
    int Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written < 0 ? errno : EIO;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        if (::fsync(fd_) != 0)
            return errno;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) != 0 ? errno : 0;
    }
    int RenameTo(const std::string& path)
    {
        if (::rename(name_.c_str(), path.c_str()) != 0)
            return errno;
        renamed_ = true;
        return 0;
    }

private:
    std::string name_;
    int fd_ = -1;
    bool renamed_ = false;
};

} // namespace

void SaveFile(const std::string& path, std::string_view bytes)
{
    // Only a regular file is replaced: renaming over a device or a folder
    // would not write into it but remove it.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode))
            throw FileSaveError(path, EISDIR);
        throw FileSaveError(path, std::string("To nie jest zwykły plik"));
    }
    TemporaryFile temporary(path);
    if (const int error = temporary.Write(bytes))
        throw FileSaveError(path, error);
    if (const int error = temporary.RenameTo(path))
        throw FileSaveError(path, error);
}

} // namespace platform
