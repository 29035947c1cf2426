#include "TextFile.h"

#include "Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() { if (fd >= 0) ::close(fd); }
};

} // namespace

std::string ReadFileBytes(const std::string& fileName)
{
    FileDescriptor file{::open(fileName.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        throw FileOpenError(fileName, errno);

    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        throw FileOpenError(fileName, errno);
    if (S_ISDIR(info.st_mode))
        throw FileOpenError(fileName, EISDIR);
    if (S_ISREG(info.st_mode) && info.st_size > MaxDataFileSize)
        throw InOutError(fileName, "plik jest za duży (ponad "
                                       + std::to_string(MaxDataFileSize / (1024 * 1024)) + " MiB)");

    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw InOutError(fileName, SystemReason(errno));
        }
        if (got == 0)
            break;
        if (bytes.size() + static_cast<size_t>(got) > static_cast<size_t>(MaxDataFileSize))
            throw InOutError(fileName, "plik jest za duży (ponad "
                                           + std::to_string(MaxDataFileSize / (1024 * 1024)) + " MiB)");
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

} // namespace platform
