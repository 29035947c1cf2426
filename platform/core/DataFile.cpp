#include "DataFile.h"

#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

DataFile::Descriptor::~Descriptor()
{
    if (Fd >= 0)
        ::close(Fd);
}

DataFile::DataFile(const std::string& path) : path_(path)
{
    file_.Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file_.Fd < 0)
        throw FileOpenError(path, errno);
    struct stat info {};
    if (::fstat(file_.Fd, &info) != 0)
        throw FileOpenError(path, errno);
    if (S_ISDIR(info.st_mode))
        throw FileOpenError(path, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw InOutError(path, "to nie jest zwykły plik");
    size_ = info.st_size;
}

std::size_t DataFile::ReadSome(unsigned char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(file_.Fd, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw InOutError(path_, SystemReason(errno));
    }
}

std::string DataFile::Read(std::size_t count)
{
    constexpr auto limit = static_cast<std::size_t>(MaxDataFileSize);
    // A file that is already too large is refused before anything is read.
    if (count > limit && size_ > MaxDataFileSize)
        ThrowTooLarge();
    std::string bytes;
    unsigned char buffer[65536];
    while (bytes.size() < count) {
        const std::size_t want = std::min(sizeof buffer, count - bytes.size());
        const std::size_t got = ReadSome(buffer, want);
        if (got == 0)
            break;
        // The file grew while it was read.
        if (bytes.size() + got > limit)
            ThrowTooLarge();
        bytes.append(reinterpret_cast<const char*>(buffer), got);
    }
    return bytes;
}

void DataFile::ThrowTooLarge() const
{
    throw InOutError(path_, "plik jest za duży (ponad " + std::to_string(MaxDataFileSize / (1024 * 1024)) + " MiB)");
}

std::string ReadFileBytes(const std::string& path) { return DataFile(path).ReadAll(); }

} // namespace platform
