#include "TextInput.h"

#include "Errors.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace morse {

TextInput::TextInput(int descriptor, std::string name, int signalDescriptor, bool characterByCharacter)
    : descriptor_(descriptor), name_(std::move(name)), signalDescriptor_(signalDescriptor)
{
    if (!characterByCharacter || ::isatty(descriptor_) == 0 || ::tcgetattr(descriptor_, &saved_) != 0)
        return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    terminalChanged_ = ::tcsetattr(descriptor_, TCSANOW, &raw) == 0;
}

TextInput::~TextInput()
{
    if (terminalChanged_)
        ::tcsetattr(descriptor_, TCSANOW, &saved_);
}

TextInput::Got TextInput::Read(std::string& piece)
{
    piece.clear();
    std::array<char, 65536> buffer{};
    while (!ended_) {
        std::array<pollfd, 2> watched{{{signalDescriptor_, POLLIN, 0}, {descriptor_, POLLIN, 0}}};
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            throw platform::Error(ReadFailure(name_, errno));
        }
        if (watched[0].revents != 0)
            return Got::Signal;
        if (watched[1].revents == 0)
            continue;
        const ssize_t got = ::read(descriptor_, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            throw platform::Error(ReadFailure(name_, errno));
        }
        if (got == 0)
            break;
        const std::string_view read(buffer.data(), static_cast<std::size_t>(got));
        if (!terminalChanged_) {
            piece.assign(read);
            return Got::Text;
        }
        // Keys typed at a terminal without its line editing: the end-of-file
        // key ends the input, other control keys (a backspace, an arrow's
        // escape) have no place in the text.
        for (char byte : read) {
            if (byte == static_cast<char>(saved_.c_cc[VEOF])) {
                ended_ = true;
                break;
            }
            const auto value = static_cast<unsigned char>(byte);
            if ((value >= 0x20 && value != 0x7F) || byte == '\n' || byte == '\t')
                piece += byte;
        }
        if (!piece.empty())
            return Got::Text;
    }
    ended_ = true;
    return Got::End;
}

std::string ReadFailure(const std::string& name, int errnum)
{
    return "Nie można odczytać " + name + ". " + platform::SystemReason(errnum) + ".";
}

} // namespace morse
