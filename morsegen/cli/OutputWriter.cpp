#include "OutputWriter.h"

#include "Errors.h"

#include <cerrno>
#include <unistd.h>

namespace morse {

namespace {

// Big enough that streamed sound goes out in few system calls, small enough
// to keep memory flat.
constexpr std::size_t BufferSize = 1 << 16;

} // namespace

OutputWriter::OutputWriter(int descriptor, std::string what) : descriptor_(descriptor), what_(std::move(what))
{
    buffer_.reserve(BufferSize);
}

void OutputWriter::Append(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() > BufferSize)
        Flush();
    if (bytes.size() >= BufferSize) {
        buffer_ = bytes;
        Flush();
        buffer_.shrink_to_fit();
        buffer_.reserve(BufferSize);
        return;
    }
    buffer_ += bytes;
}

void OutputWriter::Flush()
{
    std::size_t at = 0;
    while (at < buffer_.size()) {
        const ssize_t written = ::write(descriptor_, buffer_.data() + at, buffer_.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int errnum = written < 0 ? errno : EIO;
            buffer_.clear();
            throw platform::Error("Nie można wypisać " + what_ + ". " + platform::SystemReason(errnum) + ".");
        }
        at += static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

} // namespace morse
