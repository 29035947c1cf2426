#pragma once
// Reading the programs' data files: catalogues, shapes, the sprite and the
// sounds all come through here, so that every one is opened the same safe
// way and every failure is reported in the same words.

#include <cstddef>
#include <string>

namespace platform {

// The most a data file may put into memory. Every data file of the programs
// is small; a larger one is refused instead of being loaded.
constexpr long long MaxDataFileSize = 16 * 1024 * 1024;

// A data file open for reading, closed when the object goes.
//
// Only a regular file is accepted. The open does not block, so a named pipe
// put where a data file should be is refused at once instead of waiting for
// a writer for ever; a device such as /dev/zero, which never ends, is
// refused as well. The messages name the file's full path and the reason.
class DataFile {
public:
    // Throws FileOpenError when the file cannot be opened (missing, a
    // directory, no access) and InOutError when it is not a regular file.
    explicit DataFile(const std::string& path);

    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Reads what one system call gives, at most size bytes, for a reader
    // that goes through the file piece by piece; 0 at the end of the file.
    // Throws InOutError when reading fails.
    std::size_t ReadSome(unsigned char* buffer, std::size_t size);

    // The next count bytes, fewer only at the end of the file. Never holds
    // more than MaxDataFileSize: asked for more, it throws InOutError as
    // soon as the file turns out to be larger.
    std::string Read(std::size_t count);

    // The rest of the file, under the same limit.
    std::string ReadAll() { return Read(static_cast<std::size_t>(-1)); }

    const std::string& Path() const { return path_; }

private:
    // Closes the descriptor on every way out, the constructor's throws
    // included.
    struct Descriptor {
        int Fd = -1;
        Descriptor() = default;
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        ~Descriptor();
    };

    [[noreturn]] void ThrowTooLarge() const;

    std::string path_;
    Descriptor file_;
    long long size_ = 0;
};

// The whole content of a data file, byte for byte, under the rules above.
std::string ReadFileBytes(const std::string& path);

} // namespace platform
