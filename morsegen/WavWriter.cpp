#include "WavWriter.h"

#include "DataPath.h"
#include "Errors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace morse {

namespace {

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

std::string WavBytes(const std::vector<std::int16_t>& samples, int sampleRate)
{
    constexpr std::uint32_t HeaderSize = 44;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(HeaderSize + dataSize);
    bytes += "RIFF";
    PutLittleEndian(bytes, HeaderSize - 8 + dataSize, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4); // the format chunk's size
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, 1, 2);  // mono
    PutLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate) * 2, 4); // bytes a second
    PutLittleEndian(bytes, 2, 2);                                          // bytes a frame
    PutLittleEndian(bytes, 16, 2);                                         // bits a sample
    bytes += "data";
    PutLittleEndian(bytes, dataSize, 4);
    for (std::int16_t sample : samples)
        PutLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

// Writes everything or gives the errno of the failure (0 on success).
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace

void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate)
{
    const std::string fullPath = platform::AbsolutePath(path);
    const auto fail = [&](int errnum) {
        throw platform::Error("Nie można zapisać pliku \u201E" + fullPath + "\u201D. " +
                              platform::SystemReason(errnum) + ".");
    };
    constexpr std::size_t MaxDataSize = 0xFFFFFFFFu - 36;
    if (samples.size() * 2 > MaxDataSize)
        fail(EFBIG);
    // Only a regular file is replaced: renaming over a device or a folder
    // would not write into it but remove it.
    struct stat existing {};
    if (::stat(fullPath.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        throw platform::Error("Nie można zapisać pliku \u201E" + fullPath + "\u201D. To nie jest zwykły plik.");
    const std::size_t slash = fullPath.rfind('/');
    std::string temporary = fullPath.substr(0, slash + 1) + "." + fullPath.substr(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    int errnum = WriteAll(fd, WavBytes(samples, sampleRate));
    // mkstemp makes the file for its owner only; a sound file is for everyone
    // the umask allows, like any other file the user writes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (errnum == 0 && ::fchmod(fd, 0666 & ~mask) != 0)
        errnum = errno;
    if (errnum == 0 && ::fsync(fd) != 0)
        errnum = errno;
    if (::close(fd) != 0 && errnum == 0)
        errnum = errno;
    if (errnum == 0 && std::rename(temporary.c_str(), fullPath.c_str()) != 0)
        errnum = errno;
    if (errnum != 0) {
        ::unlink(temporary.c_str());
        fail(errnum);
    }
}

} // namespace morse
