#pragma once
// Helpers shared by the fuzz harnesses: a failed invariant aborts with a
// readable line (libFuzzer then keeps the input), and readers that want a
// file name get one backed by memory instead of the disk.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            fuzzsupport::Fail(#condition, __FILE__, __LINE__);                                                         \
    } while (false)

namespace fuzzsupport {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

// A file that lives in memory (memfd), rewritten for every input, so that
// millions of runs neither wear the disk nor leave files behind. The readers
// open it by the name /proc/self/fd/N like any other file; it is a regular
// file to them.
class MemoryFile {
public:
    MemoryFile()
    {
        fd_ = ::memfd_create("fuzz-input", MFD_CLOEXEC);
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    void Write(const std::uint8_t* data, std::size_t size)
    {
        if (::ftruncate(fd_, 0) != 0) {
            std::perror("ftruncate");
            std::abort();
        }
        std::size_t done = 0;
        while (done < size) {
            const ssize_t wrote = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (wrote <= 0) {
                std::perror("pwrite");
                std::abort();
            }
            done += static_cast<std::size_t>(wrote);
        }
    }

    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

// Reads the code point that starts at text[i] and moves i past it. A
// malformed sequence (stray continuation byte, overlong form, surrogate,
// above U+10FFFF, cut short) gives false and moves i by one byte only.
inline bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& cp)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        ++i;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        min = 0x80;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        min = 0x800;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        min = 0x10000;
        cp = lead & 0x07u;
    } else {
        ++i;
        return false;
    }
    if (text.size() - i <= extra) {
        ++i;
        return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = cp << 6 | (next & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += extra + 1;
    return true;
}

inline bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < text.size())
        if (!NextCodePoint(text, i, cp))
            return false;
    return true;
}

// Decodes UTF-8 the way a text field takes in pasted bytes: every byte of a
// malformed sequence becomes one U+FFFD.
inline std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < text.size())
        out += NextCodePoint(text, i, cp) ? cp : U'\uFFFD';
    return out;
}

} // namespace fuzzsupport
